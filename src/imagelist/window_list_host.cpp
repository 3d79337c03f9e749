/*
 * Answers the list's host calls from the window parts it is given, any of which may be absent. A
 * null pointer or an empty callback makes a call do nothing or return an empty value, and Confirm
 * then answers no. BeginBusy and EndBusy nest through a depth count, so only the outermost pair
 * disables and hides controls and shows the state panel. ShowListInfo fits the count line into its
 * label and shortens the hint before the page count.
 */
#include "imagelist/window_list_host.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

#include "i18n/core/message_texts.h"
#include "imagelist/picture_file_filter.h"
#include "widgets/dialog_seam.h"

namespace velliro {

QString WindowListHost::Text(const QString& key) const {
  if (parts_.texts == nullptr) return {};
  return QString::fromStdString(parts_.texts->Text(key.toStdString()));
}

bool WindowListHost::Confirm(const QString& text, const QString& caption) {
  return parts_.dialogs != nullptr && parts_.dialogs->AskYesNo(parts_.window, caption, text);
}

QStringList WindowListHost::ChooseFiles(const QString& start_folder, const QString& title) {
  if (parts_.dialogs == nullptr) return {};
  return parts_.dialogs->AskOpenFileNames(parts_.window, title, start_folder,
                                          PictureFileFilter(title));
}

QString WindowListHost::ChooseFolder(const QString& start_folder) {
  if (parts_.dialogs == nullptr) return {};
  return parts_.dialogs->AskFolder(parts_.window, QString(), start_folder);
}

QString WindowListHost::CurPath() const { return parts_.cur_path ? *parts_.cur_path : QString(); }

void WindowListHost::SetCurPath(const QString& folder) {
  if (parts_.cur_path != nullptr) *parts_.cur_path = folder;
}

void WindowListHost::BeginBusy(const QString& text, int total) {
  // Post-increment: only the first BeginBusy of a nest changes the controls.
  if (busy_depth_++ == 0) {
    for (QWidget* w : parts_.disabled_while_adding) w->setEnabled(false);
    hidden_.clear();
    for (QWidget* w : parts_.hidden_while_adding) {
      // Only widgets shown at that moment are remembered, so EndBusy does not reveal one that was
      // hidden before. A widget without a parent is always remembered.
      if (w->parentWidget() == nullptr || w->isVisibleTo(w->parentWidget())) hidden_ << w;
      w->hide();
    }
    if (parts_.PanelState != nullptr) {
      parts_.PanelState->show();
      parts_.PanelState->raise();
    }
  }
  // Text and range are reset on every call, nested ones included.
  if (parts_.LabelWait != nullptr) parts_.LabelWait->setText(text);
  if (parts_.ProgressBar1 != nullptr) {
    // A total of 0 gives a range of 0 to 1, so the bar stays empty instead of showing Qt's busy
    // indicator for a 0 to 0 range.
    parts_.ProgressBar1->setRange(0, std::max(total, 1));
    parts_.ProgressBar1->setValue(0);
  }
}

void WindowListHost::SetBusyProgress(int done) {
  if (parts_.ProgressBar1 != nullptr) parts_.ProgressBar1->setValue(done);
}

void WindowListHost::EndBusy() {
  // An EndBusy without a matching BeginBusy is ignored, so the depth never goes below 0.
  if (busy_depth_ == 0 || --busy_depth_ > 0) return;
  for (QWidget* w : parts_.disabled_while_adding) w->setEnabled(true);
  for (QWidget* w : hidden_) w->show();
  hidden_.clear();
  if (parts_.PanelState != nullptr) parts_.PanelState->hide();
}

void WindowListHost::ShowListInfo(const QString& text) {
  if (parts_.LabelInfo == nullptr) return;
  // An unset callback or an empty count gives no tail and no leading space.
  const QString pages = parts_.page_count_text ? parts_.page_count_text() : QString();
  const QString tail = pages.isEmpty() ? QString() : QLatin1Char(' ') + pages;
  const QString line = text + tail;
  // A long translation or a large count must not push the page count out of the bar: the
  // end of the hint gives way, and the whole line is in the tooltip.
  QLabel* label = parts_.LabelInfo;
  const QFontMetrics metrics = label->fontMetrics();
  const int width = label->contentsRect().width();
  QString shown = line;
  if (metrics.horizontalAdvance(line) > width) {
    // With a 200-pixel label and a 60-pixel tail, the hint is elided to 140 pixels and the tail is
    // kept whole. room stops at 0 when the tail alone is wider.
    const int room = std::max(0, width - metrics.horizontalAdvance(tail));
    shown = metrics.elidedText(text, Qt::ElideRight, room) + tail;
  }
  label->setText(shown);
  // The tooltip is cleared when nothing was cut, so an old one does not stay.
  label->setToolTip(shown == line ? QString() : line);
}

void WindowListHost::ShowPicturePreview(const QString& caption, const QString& path, int frame) {
  if (parts_.show_preview) parts_.show_preview(caption, path, frame);
}

}  // namespace velliro
