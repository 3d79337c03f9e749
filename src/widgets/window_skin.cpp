/*
 * Fits one fixed face picture to any window size by nine-slice painting, and sets the window's
 * rounded mask. ApplyWindowSkin sets the mask first, then resizes the caller's canvas only when
 * its size differs. It then copies the corners and the header's left part unscaled. The edges and
 * middle are stretched, going through an intermediate image resampled to a fixed size.
 */
#include "widgets/window_skin.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

namespace velliro {
namespace {

// Source and target as left, top, right, bottom.
struct Piece {
  QRect source;
  QRect target;
  QSize via;  // empty for an unscaled copy
};

// Turns exclusive right and bottom edges into QRect's inclusive corners: Ltrb(0, 0, 265, 130) is
// 265 x 130 at the origin.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

}  // namespace

QRegion RoundedWindowRegion(int width, int height) {
  QBitmap bits(width, height);
  bits.fill(Qt::color0);
  QPainter p(&bits);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::color1);
  // The rectangle starts at (1, 1) and is width - 1 by height - 1, so the top row and left column
  // fall outside the shape.
  p.drawRoundedRect(QRectF(1, 1, width - 1, height - 1), 4.5, 4.5);
  p.end();
  // A region built from a bitmap holds its color1 pixels, so the drawn rounded rectangle becomes
  // the mask.
  return QRegion(bits);
}

void ApplyWindowSkin(QWidget* window, QImage& canvas, const QImage& face, int height, int width) {
  if (window != nullptr) window->setMask(RoundedWindowRegion(width, height));
  if (canvas.size() != QSize(width, height)) {
    // The canvas is replaced only on a size change; a new opaque RGB32 image has undefined pixels
    // until pieces are drawn.
    canvas = QImage(width, height, QImage::Format_RGB32);
  }
  // A null face still sets the mask and the canvas size, but leaves the canvas unpainted.
  if (face.isNull()) return;

  const int fw = face.width();
  const int fh = face.height();
  const int w = width;
  const int h = height;
  // Bands: a header 130 rows high, a bottom 30 rows high and side strips 20 wide; the header's
  // left 265 columns are copied as they are. For a 600 x 400 window the middle piece fills (20,
  // 130) to (580, 370).
  const Piece pieces[] = {
      {Ltrb(0, 0, 265, 130), Ltrb(0, 0, 265, 130), {}},
      {Ltrb(fw - 20, 0, fw, 130), Ltrb(w - 20, 0, w, 130), {}},
      {Ltrb(266, 0, 281, 130), Ltrb(265, 0, w - 20, 130), {60, 130}},
      {Ltrb(0, fh - 30, 20, fh), Ltrb(0, h - 30, 20, h), {}},
      {Ltrb(fw - 20, fh - 30, fw, fh), Ltrb(w - 20, h - 30, w, h), {}},
      {Ltrb(0, 130, 20, 170), Ltrb(0, 130, 20, h - 30), {20, 40}},
      {Ltrb(fw - 20, 130, fw, 170), Ltrb(w - 20, 130, w, h - 30), {20, 40}},
      {Ltrb(20, fh - 30, fw - 20, fh), Ltrb(20, h - 30, w - 20, h), {fw - 40, 30}},
      {Ltrb(20, 130, fw - 20, fh - 30), Ltrb(20, 130, w - 20, h - 30), {fw - 40, 40}},
  };

  QPainter p(&canvas);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const Piece& piece : pieces) {
    // Skips pieces that collapse. A window 160 or less high leaves the side strips with no target
    // rows, since h - 30 is then 130 or less.
    if (piece.target.isEmpty() || piece.source.isEmpty()) continue;
    if (piece.via.isEmpty()) {
      // Unscaled pieces are copied pixel for pixel at the target's top-left.
      p.drawImage(piece.target.topLeft(), face, piece.source);
    } else {
      // Scaled pieces are first resampled to the via size. The painter then stretches that image
      // into the target rectangle.
      const QImage via = face.copy(piece.source)
                             .scaled(piece.via, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      p.drawImage(piece.target, via);
    }
  }
}

}  // namespace velliro
