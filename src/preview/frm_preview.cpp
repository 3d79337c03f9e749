/*
 * ShowPicturePreview creates the modal window, applies caption and language, then calls
 * LoadPicture, and exec blocks until the window is closed. LoadPicture either puts the picture in
 * the view and fills the three value lines, or covers the view with LabelReason holding the error.
 * g_preview lets FrmPreview reach the window while it is open.
 */
#include "preview/frm_preview.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <memory>
#include <system_error>

#include "i18n/ui/preview_language.h"
#include "imaging/picture_reader.h"
#include "preview/bitmap_to_image.h"
#include "preview/picture_view.h"

namespace velliro {
namespace {

// QPointer becomes null by itself when the window is destroyed, so FrmPreview then returns
// nullptr.
QPointer<TFrmPreview> g_preview;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  return label;
}

}  // namespace

TFrmPreview::TFrmPreview(QWidget* parent)
    : TPreviewFrame(QStringLiteral("FrmPreview"), QSize(kWidth, kHeight), QRect(10, 50, 809, 463),
                    parent) {
  const QString na = QStringLiteral("N/A");
  // The three value lines sit below the picture area, 18 pixels apart.
  LabelFile1 = MakeLabel(this, "LabelFile1", na, QRect(12, 520, 700, 18));
  LabelIndex1 = MakeLabel(this, "LabelIndex1", na, QRect(12, 538, 700, 18));
  LabelSize1 = MakeLabel(this, "LabelSize1", na, QRect(12, 556, 700, 18));
  for (QLabel* line : {LabelFile1, LabelIndex1, LabelSize1}) {
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  // These hidden labels only carry the words LoadPicture puts in front of each value.
  LabelFile = MakeLabel(this, "LabelFile", QStringLiteral("File name"), QRect());
  LabelIndex = MakeLabel(this, "LabelIndex", QStringLiteral("Image index"), QRect());
  LabelSize = MakeLabel(this, "LabelSize", QStringLiteral("Size"), QRect());
  for (QLabel* word : {LabelFile, LabelIndex, LabelSize}) word->hide();
  // Same rectangle as the picture area, so the reason covers the view.
  LabelReason = MakeLabel(this, "LabelReason", QString(), QRect(10, 50, 809, 463));
  LabelReason->setAlignment(Qt::AlignCenter);
  LabelReason->setWordWrap(true);
  LabelReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelReason->hide();
  PictureView1->SetBackground(Qt::white);
  PictureView1->SetWheelZoom(true);
}

void TFrmPreview::LoadPicture(const QString& path, int frame) {
  TPictureSize size;
  TPictureBitmap bitmap;
  try {
    if (!QFileInfo(path).isFile()) {
      // A missing file is thrown here so that the same handler shows a reason for it.
      throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
    }
    bitmap =
        ReadPicture(std::filesystem::path(path.toStdU16String()), TReadParams{frame, 0, 0}, &size);
  } catch (const std::exception& e) {
    QString why = unreadableText;
    const std::string reason =
        ReadFailureReason(e.what(), std::filesystem::path(path.toStdU16String()));
    // Every "%1" is replaced. simplified folds line breaks and runs of spaces in the reason into
    // single spaces.
    why.replace(QStringLiteral("%1"), QString::fromStdString(reason).simplified());
    LabelReason->setText(QFileInfo(path).fileName() + QLatin1Char('\n') + why);
    LabelReason->show();
    LabelReason->raise();
    // Returning here leaves the three lines and the view as they were.
    return;
  }
  LabelReason->hide();
  PictureView1->SetPicture(BitmapToImage(bitmap));
  LabelFile1->setText(LabelFile->text() + QStringLiteral(": ") + path);
  LabelIndex1->setText(LabelIndex->text() + QStringLiteral(": ") + QString::number(frame));
  // For example, "Size: 640x480" for a 640 by 480 picture.
  LabelSize1->setText(LabelSize->text() + QStringLiteral(": ") + QString::number(size.width) +
                      QLatin1Char('x') + QString::number(size.height));
}

TFrmPreview* FrmPreview() { return g_preview.data(); }

void ShowPicturePreview(const QString& caption, const QString& path, int frame,
                        const UiLanguage& language, const QString& unreadableText) {
  // No owner, as a window of its own; destroyed on every way out.
  const std::unique_ptr<TFrmPreview> window = std::make_unique<TFrmPreview>();
  // Set before exec so that code running during the modal loop finds the window.
  g_preview = window.get();
  window->LabelCaption->setText(caption);
  ApplyPreviewLanguage(*window, language);
  // An empty text keeps the member's default.
  if (!unreadableText.isEmpty()) window->unreadableText = unreadableText;
  window->LoadPicture(path, frame);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect() is in window coordinates, so this puts the window's centre on the screen's centre.
    window->move(screen->availableGeometry().center() - window->rect().center());
  }
  window->exec();
}

}  // namespace velliro
