// A flat button of the window's header: a picture, optionally with its caption below
// in white, and a lighter "hot" look while the pointer is over it.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace velliro {

class TSkinButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TSkinButton(QWidget* parent = nullptr);

  void SetPicture(const QPixmap& up) {
    up_ = up;
    update();
  }
  // The background while the pointer is over the button (or it is pressed).
  void SetHotColor(const QColor& color) {
    hot_ = color;
    update();
  }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap up_;
  QColor hot_{255, 255, 255, 40};
  bool hovered_ = false;
};

}  // namespace velliro
