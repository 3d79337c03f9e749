/*
 * Spin boxes read through Value(), which returns the constructor's empty value when the field's
 * text is blank and the spin box's value otherwise. Both fix the C locale and correct out-of-range
 * input to the nearest bound.
 */
#include "layout/ui/spin_edit.h"

#include <QLocale>

namespace velliro {

TSpinEdit::TSpinEdit(int minimum, int maximum, int step, int emptyValue, QWidget* parent)
    : QSpinBox(parent), emptyValue_(emptyValue) {
  setRange(minimum, maximum);
  setSingleStep(step);
  setLocale(QLocale::c());
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// The text is trimmed, so a field holding only spaces also reads as emptyValue_.
int TSpinEdit::Value() const { return cleanText().trimmed().isEmpty() ? emptyValue_ : value(); }

TFloatSpinEdit::TFloatSpinEdit(double minimum, double maximum, double step, double emptyValue,
                               QWidget* parent)
    : QDoubleSpinBox(parent), emptyValue_(emptyValue) {
  // The field always shows a point, whatever the user's locale; a comma typed is taken too.
  setLocale(QLocale::c());
  setDecimals(1);
  setRange(minimum, maximum);
  setSingleStep(step);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

double TFloatSpinEdit::Value() const {
  return cleanText().trimmed().isEmpty() ? emptyValue_ : value();
}

QValidator::State TFloatSpinEdit::validate(QString& input, int& pos) const {
  // Commas become points before the base check, because the C locale accepts only a point. For
  // example, "2,5" is checked as "2.5".
  input.replace(QLatin1Char(','), QLatin1Char('.'));
  return QDoubleSpinBox::validate(input, pos);
}

// The same replacement is made here, so "2,5" parses as 2.5.
double TFloatSpinEdit::valueFromText(const QString& text) const {
  QString t = text;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return QDoubleSpinBox::valueFromText(t);
}

}  // namespace velliro
