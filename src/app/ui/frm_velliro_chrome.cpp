// The window's own chrome: skin, dragging, the header's system buttons and help.
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QWindow>

#include "app/ui/form_shadow.h"
#include "app/ui/frm_velliro.h"
#include "app/ui/help_page.h"
#include "app/ui/window_skin.h"
#include "i18n/ui/language_switcher.h"

namespace velliro {

void TFrmVelliro::ApplySkin(Face face) {
  ApplyWindowSkin(this, canvas_, FaceImage(face), kHeight, kWidth);
  ImageBk->setPixmap(QPixmap::fromImage(canvas_));
}

void TFrmVelliro::LabelMoveMouseDown(const QPoint& globalPos) {
  // The window system moves the window where it can; elsewhere we follow the mouse.
  if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
  dragging_ = true;
  dragOffset_ = globalPos - pos();
}

void TFrmVelliro::BtnSysMinSizeClick() { showMinimized(); }

void TFrmVelliro::BtnSysCloseClick() { close(); }

void TFrmVelliro::BtnHelpClick() { OpenHelpPage(HelpPageFor(AppPath(), CurrentLanguage())); }

QString TFrmVelliro::CurrentLanguage() const {
  return QString::fromStdString(languages_->CurrentLanguage());
}

void TFrmVelliro::LabelLanguageClick() {
  if (PopupMenuLanguage->isEmpty()) return;
  PopupMenuLanguage->popup(ImageLanguage->mapToGlobal(ImageLanguage->rect().bottomLeft()));
}

QImage TFrmVelliro::Snapshot() {
  const int spread = TFormShadow::kSpread;
  QImage out(kWidth + 2 * spread, kHeight + 2 * spread, QImage::Format_ARGB32_Premultiplied);
  out.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter p(&out);
  if (shadow_ != nullptr) {
    p.drawImage(0, 0, shadow_->Image());
  }
  p.setClipRegion(mask().isEmpty() ? QRegion(rect()).translated(spread, spread)
                                   : mask().translated(spread, spread));
  p.drawPixmap(spread, spread, grab());
  return out;
}

}  // namespace velliro
