// The window's own chrome: skin, dragging, the header's system buttons and help.
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "app/ui/frm_velliro.h"
#include "app/ui/help_page.h"
#include "i18n/ui/language_switcher.h"
#include "widgets/form_shadow.h"
#include "widgets/skinned_window.h"

namespace velliro {

void TFrmVelliro::ApplySkin(Face face) { skin_->PaintFace(FaceImage(face)); }

void TFrmVelliro::LabelMoveMouseDown(const QPoint& globalPos) { skin_->StartDrag(globalPos); }

TFormShadow* TFrmVelliro::Shadow() const { return skin_->Shadow(); }

void TFrmVelliro::BtnSysMinSizeClick() { showMinimized(); }

void TFrmVelliro::BtnSysCloseClick() { close(); }

void TFrmVelliro::BtnHelpClick() { OpenHelpPage(HelpPageFor(AppPath(), CurrentLanguage())); }

QString TFrmVelliro::CurrentLanguage() const {
  return QString::fromStdString(languages_->CurrentLanguage());
}

void TFrmVelliro::LabelLanguageClick() {
  // When no language file was found the menu has no entries, so a click shows nothing rather than
  // an empty popup.
  if (PopupMenuLanguage->isEmpty()) return;
  PopupMenuLanguage->popup(ImageLanguage->mapToGlobal(ImageLanguage->rect().bottomLeft()));
}

QImage TFrmVelliro::Snapshot() {
  const int spread = TFormShadow::kSpread;
  // The image is larger than the window by the shadow's spread on every side. The window itself is
  // drawn at (spread, spread).
  QImage out(kWidth + 2 * spread, kHeight + 2 * spread, QImage::Format_ARGB32_Premultiplied);
  out.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter p(&out);
  // Without a shadow, only the light grey fill surrounds the window.
  if (skin_->Shadow() != nullptr) {
    p.drawImage(0, 0, skin_->Shadow()->Image());
  }
  // The mask carries the window's rounded shape; with no mask, the whole rectangle is drawn.
  // Either region is shifted by the spread to match where the window sits in the image.
  p.setClipRegion(mask().isEmpty() ? QRegion(rect()).translated(spread, spread)
                                   : mask().translated(spread, spread));
  // grab renders the widget's content, which the clip then trims to the shape.
  p.drawPixmap(spread, spread, grab());
  return out;
}

}  // namespace velliro
