#include "preview/preview_page_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "imaging/picture_transform.h"
#include "preview/bitmap_to_image.h"

namespace velliro {

QImage DrawPreviewPage(const PreviewGrid& grid, const PreviewPictureCache& pictures, int width,
                       int height, bool numbered) {
  const PreviewPictureSize page = PreviewPageSize(width, height);
  QImage image(std::max(page.width, 1), std::max(page.height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (const auto& [k, cell] : grid.layout.PlacedCells()) {
    const PreviewCell& info = grid.cells.at(static_cast<std::size_t>(k));
    if (info.picture < 0 || cell->placed_height <= 0) continue;
    const TPictureBitmap& source = pictures.At(info.picture).bitmap;
    if (source.IsEmpty()) continue;
    const TPictureBitmap turned = info.angle != 0 ? RotatePicture(source, info.angle) : TPictureBitmap();
    const TPictureBitmap& upright = info.angle != 0 ? turned : source;
    const TPictureBitmap fitted =
        ResamplePicture(upright, cell->placed_width, cell->placed_height);
    painter.drawImage(QPoint(cell->placed_x, cell->placed_y), BitmapToImage(fitted));
  }
  if (numbered) {
    const PreviewPageNumber number = PreviewPageNumberPlace(width, height);
    // The page's points shrink to pixels, so the number is measured in pixels too.
    QFont font(QStringLiteral("Times"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(number.size);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawText(QPoint(number.x, number.y + QFontMetrics(font).ascent()), QStringLiteral("1"));
  }
  return image;
}

}  // namespace velliro
