// The picture views of the preview windows: a picture shrunk to fit, dragged with the
// mouse to scroll, and (where enabled) zoomed with the wheel about the mouse position.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace velliro {

class TPictureView : public QWidget {
  Q_OBJECT

 public:
  explicit TPictureView(QWidget* parent = nullptr);

  // Shows the picture at its own size, or shrunk to fit when it is larger than the view.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  void SetBackground(const QColor& colour);
  void SetWheelZoom(bool on) { wheelZoom_ = on; }

  double Zoom() const { return zoom_; }
  // Zooms by factor keeping the picture point under pos (view coordinates) in place.
  void ZoomAbout(const QPointF& pos, double factor);
  // Where the picture's top left corner is drawn, in view coordinates.
  QPointF Origin() const { return origin_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Fit();
  // Centres a picture smaller than the view and keeps a larger one covering it.
  void Clamp();

  QImage picture_;
  QImage scaled_;  // the picture at the current zoom when shrunk
  QColor background_ = Qt::white;
  bool wheelZoom_ = true;
  double zoom_ = 1.0;
  QPointF origin_;
  bool dragging_ = false;
  QPointF dragStart_;
  QPointF originAtDrag_;
};

}  // namespace velliro
