/*
 * Renders the laid-out grid into a white image of the reduced page size. Each picture's fitted
 * bitmap is drawn at its placed corner, then the page number 1 is added in a serif face when asked
 * for.
 */
#include "preview/preview_page_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "preview/bitmap_to_image.h"
#include "preview/preview_page_pictures.h"

namespace velliro {

QImage DrawPreviewPage(const PreviewGrid& grid, PreviewPictureCache& pictures, int width,
                       int height, bool numbered) {
  const PreviewPictureSize page = PreviewPageSize(width, height);
  // At least 1 x 1, so a zero-sized page still gives a usable image.
  QImage image(std::max(page.width, 1), std::max(page.height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (const PreviewPagePicture& picture : PreviewPagePictures(grid, pictures)) {
    // Pictures come in row, then column order, so where boxes overlap the later one is on top.
    painter.drawImage(QPoint(picture.x, picture.y), BitmapToImage(*picture.bitmap));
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
    // drawText takes a baseline point, so the ascent is added to make number.y the top edge.
    painter.drawText(QPoint(number.x, number.y + QFontMetrics(font).ascent()), QStringLiteral("1"));
  }
  return image;
}

}  // namespace velliro
