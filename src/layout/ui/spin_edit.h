// Spin edits that may be left empty while typing: an empty field reads as a fixed
// "empty value" instead of keeping its last number.
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace velliro {

class TSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  TSpinEdit(int minimum, int maximum, int step, int emptyValue, QWidget* parent = nullptr);
  int Value() const;

 private:
  int emptyValue_;
};

// One decimal; takes "," as well as "." while typing.
class TFloatSpinEdit : public QDoubleSpinBox {
  Q_OBJECT

 public:
  TFloatSpinEdit(double minimum, double maximum, double step, double emptyValue,
                 QWidget* parent = nullptr);
  double Value() const;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  double valueFromText(const QString& text) const override;

 private:
  double emptyValue_;
};

}  // namespace velliro
