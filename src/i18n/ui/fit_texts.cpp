#include "i18n/ui/fit_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace velliro {
namespace {

constexpr int kGap = 2;             // between a label and its field
constexpr int kMinFieldWidth = 42;  // a spin field still shows three digits and its arrows
constexpr double kMinPointSize = 6.0;
constexpr const char* kOriginalGeometry = "fitOriginalGeometry";
constexpr const char* kShrunkBy = "fitShrunkBy";  // points taken off the font
constexpr const char* kShrunkTo = "fitShrunkTo";  // the point size it then had

template <typename T = QWidget>
T* Find(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

// Puts a widget back as it was before the last fitting, so that a language with shorter
// texts gets the first layout again.
void Restore(QWidget* w) {
  if (w == nullptr) return;
  const QVariant geometry = w->property(kOriginalGeometry);
  if (geometry.isValid()) {
    w->setGeometry(geometry.toRect());
  } else {
    w->setProperty(kOriginalGeometry, w->geometry());
  }
  // A font set anew since (the switcher sets some every time) is left alone.
  const double by = w->property(kShrunkBy).toDouble();
  if (by > 0 && w->font().pointSizeF() == w->property(kShrunkTo).toDouble()) {
    QFont font = w->font();
    font.setPointSizeF(font.pointSizeF() + by);
    w->setFont(font);
  }
  w->setProperty(kShrunkBy, QVariant());
}

QString TextOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

int TextWidth(const QWidget* w) { return w->fontMetrics().horizontalAdvance(TextOf(w)); }

int Room(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    return label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
  }
  return w->width();
}

// Labels of a column share one width; their fields start after the widest text.
void FitColumn(QWidget& window, std::initializer_list<std::pair<const char*, const char*>> rows) {
  int needed = 0;
  for (const auto& [labelName, fieldName] : rows) {
    QWidget* label = Find(window, labelName);
    if (label == nullptr) continue;
    const int extra = label->width() - Room(label);
    needed = std::max(needed, TextWidth(label) + extra);
  }
  for (const auto& [labelName, fieldName] : rows) {
    QWidget* label = Find(window, labelName);
    QWidget* field = Find(window, fieldName);
    if (label == nullptr || needed <= label->width()) continue;
    int width = needed;
    if (field != nullptr) {
      const int right = field->geometry().right();
      const int left = std::min(label->x() + needed + kGap, right + 1 - kMinFieldWidth);
      if (left > field->x())
        field->setGeometry(left, field->y(), right + 1 - left, field->height());
      width = std::min(needed, field->x() - kGap - label->x());
    }
    label->resize(std::max(width, label->width()), label->height());
  }
}

// A label alone on its row grows up to the right edge of the settings column.
void FitAlone(QWidget& window, const char* name, int rightEdge) {
  QWidget* label = Find(window, name);
  if (label == nullptr) return;
  const int needed = TextWidth(label) + (label->width() - Room(label));
  if (needed > label->width()) {
    label->resize(std::min(needed, rightEdge - label->x()), label->height());
  }
}

// The last resort: a smaller font, in half points.
void ShrinkFontToFit(QWidget* w) {
  if (w == nullptr || TextOf(w).isEmpty() || TextWidth(w) <= Room(w)) return;
  QFont font = w->font();
  const double before = font.pointSizeF();
  while (TextWidth(w) > Room(w) && font.pointSizeF() - 0.5 >= kMinPointSize) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    w->setFont(font);
  }
  w->setProperty(kShrunkBy, before - font.pointSizeF());
  w->setProperty(kShrunkTo, font.pointSizeF());
}

}  // namespace

void FitTextsToControls(QWidget& window) {
  const char* const managed[] = {
      "LabelWidth",     "SpinEditWidth", "LabelHeight",     "SpinEditHeight", "LabelMargin",
      "SpinEditMargin", "LabelQuality",  "SpinEditQuality", "LabelScale",     "SpinEditScale",
      "LabelPos",       "ComboBoxPos",   "LabelMerge",      "ComboBoxMerge",  "Labelcompress",
      "ComboBoxCop",    "LabelTitle",    "EditTitle",       "LabelAuthor",    "EditAuthor",
      "LabelSubject",   "EditSubject",   "LabelKeywords",   "EditKeywords",   "LabelLandscape",
      "LabelNum",       "LabelPaper",    "LabelImage",      "LabelPDF",       "BtnOpenFiles",
      "BtnOpenFolder",  "BtnConvert",    "BtnHelp",         "BtnPrev"};
  for (const char* name : managed) Restore(Find(window, name));

  FitColumn(window, {{"LabelWidth", "SpinEditWidth"}});
  FitColumn(window, {{"LabelHeight", "SpinEditHeight"}});
  FitColumn(window, {{"LabelMargin", "SpinEditMargin"}});
  FitColumn(window, {{"LabelQuality", "SpinEditQuality"}});
  FitColumn(window, {{"LabelScale", "SpinEditScale"}});
  FitColumn(window, {{"LabelPos", "ComboBoxPos"},
                     {"LabelMerge", "ComboBoxMerge"},
                     {"Labelcompress", "ComboBoxCop"}});
  FitColumn(window, {{"LabelTitle", "EditTitle"},
                     {"LabelAuthor", "EditAuthor"},
                     {"LabelSubject", "EditSubject"},
                     {"LabelKeywords", "EditKeywords"}});
  // The settings column ends where the paper list does.
  const QWidget* paper = Find(window, "ComboBoxSize");
  const int rightEdge = paper != nullptr ? paper->x() + 223 : window.width();
  for (const char* name : {"LabelLandscape", "LabelNum", "LabelPaper"}) {
    FitAlone(window, name, rightEdge);
  }
  for (const char* name : managed) {
    QWidget* w = Find(window, name);
    if (qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QAbstractButton*>(w) != nullptr) {
      ShrinkFontToFit(w);
    }
  }
}

}  // namespace velliro
