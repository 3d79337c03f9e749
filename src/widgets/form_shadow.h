// A soft glow around a borderless window: a click-through, translucent tool window
// 16 pixels larger on every side that follows its form and stays behind it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace velliro {

class TFormShadow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSpread = 16;

  explicit TFormShadow(QWidget* owner = nullptr);
  // Detaches first, so the form's events are left as they were.
  ~TFormShadow() override;

  void Attach(QWidget* form);
  void Detach();
  void SetColor(const QColor& color);
  // Shown while this is set and the form is shown in its normal state.
  void SetShadowVisible(bool visible);

  const QImage& Image() const { return image_; }

  // Whether the window system can show the glow: it must blend translucent windows and
  // let a program place its windows (not so on Wayland, nor on X11 without compositing).
  static bool WindowSystemShowsIt();

  // The glow for a form of formSize whose shape is shape (empty: its whole rectangle):
  // white shape on black, three blur passes, the form's own area cleared, brightness as
  // alpha of the colour, premultiplied.
  static QImage MakeShadowImage(const QRegion& shape, QSize formSize, const QColor& color);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Follow();

  QPointer<QWidget> form_;
  QColor color_{0, 0, 0};
  bool visibleFlag_ = false;
  QImage image_;
  QSize imageFormSize_;
  QRegion imageShape_;
};

}  // namespace velliro
