// What every borderless window of ours shares: the face painted on its background label
// with the rounded shape, dragging by a caption strip, the drop shadow and the look of
// the header's close button. The main window and both previews use it.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>

class QLabel;
class QWidget;

namespace velliro {

class TFormShadow;
class TSkinButton;

class SkinnedWindow : public QObject {
  Q_OBJECT

 public:
  // The glow around every window of ours.
  static const QColor kShadowColor;

  // window: the borderless window; background: the label that carries its face;
  // dragArea: the strip that moves the window when dragged.
  SkinnedWindow(QWidget* window, QLabel* background, QWidget* dragArea);
  ~SkinnedWindow() override;

  // Paints face over the whole window and gives it the rounded shape.
  void PaintFace(const QImage& face);
  // The drop shadow, shown where the window system can show it.
  void AttachShadow();
  void SetShadowVisible(bool visible);
  void DropShadow();
  TFormShadow* Shadow() const { return shadow_.get(); }

  // The close button's picture, hot colour and tip.
  static void StyleCloseButton(TSkinButton* button, const QString& tip);

  // A press on the drag strip; the window system moves the window where it can,
  // elsewhere the window follows the mouse.
  void StartDrag(const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  QLabel* background_;
  QWidget* dragArea_;
  QImage canvas_;
  std::unique_ptr<TFormShadow> shadow_;
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace velliro
