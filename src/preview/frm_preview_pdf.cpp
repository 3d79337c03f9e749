/*
 * Manages the single non-modal layout preview. ShowLayoutPreview creates it on first use,
 * UpdateLayoutPreview redraws it while it exists, and BtnPrevClick places it beside the main
 * window. g_layoutPreview becomes null when closing deletes the window, so the next show builds a
 * new one.
 */
#include "preview/frm_preview_pdf.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>

#include "i18n/ui/preview_language.h"
#include "preview/picture_view.h"
#include "preview/preview_layout.h"
#include "preview/preview_page_painter.h"

namespace velliro {
namespace {

QPointer<TFrmPreviewPDF> g_layoutPreview;

}  // namespace

TFrmPreviewPDF::TFrmPreviewPDF(QWidget* parent)
    : TPreviewFrame(QStringLiteral("FrmPreviewPDF"), QSize(kWidth, kHeight),
                    QRect(13, 50, 541, 413), parent) {
  // Closing deletes the window, which clears g_layoutPreview.
  setAttribute(Qt::WA_DeleteOnClose);
  // Non-modal, so the main window stays usable and its changes can be pushed in through
  // UpdateLayoutPreview.
  setModal(false);
  PictureView1->SetBackground(QColor(128, 128, 128));
  PictureView1->SetWheelZoom(false);
}

TFrmPreviewPDF::~TFrmPreviewPDF() = default;

void TFrmPreviewPDF::UpdateLayoutPreview(const LayoutPreviewRequest& r) {
  // Layout fills grid_ and pictures_ first, and painting then reads both.
  LayOutPreviewPage(grid_, pictures_, r);
  page_ = DrawPreviewPage(grid_, pictures_, r.width, r.height, r.numbered);
  PictureView1->SetPicture(page_);
}

TFrmPreviewPDF* FrmPreviewPDF() { return g_layoutPreview.data(); }

bool LayoutPreviewExists() { return !g_layoutPreview.isNull(); }

void ShowLayoutPreview(const LayoutPreviewRequest& request, const QString& caption, int left,
                       int top, const UiLanguage& language) {
  // For an existing window the request, caption, place and language are ignored; it is only
  // brought to the front.
  if (g_layoutPreview.isNull()) {
    auto* window = new TFrmPreviewPDF();
    g_layoutPreview = window;
    window->move(left, top);
    window->LabelCaption->setText(caption);
    ApplyPreviewLanguage(*window, language);
    window->UpdateLayoutPreview(request);
  }
  g_layoutPreview->show();
  g_layoutPreview->raise();
  g_layoutPreview->activateWindow();
}

void UpdateLayoutPreview(const LayoutPreviewRequest& request) {
  if (!g_layoutPreview.isNull()) g_layoutPreview->UpdateLayoutPreview(request);
}

void BtnPrevClick(const QWidget& mainWindow, const QString& btnPrevCaption,
                  const LayoutPreviewRequest& request, const UiLanguage& language) {
  const QRect main = mainWindow.frameGeometry();
  const QScreen* screen = mainWindow.screen();
  // Without a screen, a 1920 by 1080 area is assumed.
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The settings column starts 580 pixels into the main window.
  const QPoint at =
      LayoutPreviewPlace(area, main, QSize(TFrmPreviewPDF::kWidth, TFrmPreviewPDF::kHeight), 580);
  ShowLayoutPreview(request, QStringLiteral("PDF ") + btnPrevCaption, at.x(), at.y(), language);
}

}  // namespace velliro
