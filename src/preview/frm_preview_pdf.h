// The page layout preview: a small window beside the main window that shows the first
// page as it will come out, kept up to date while it is open. At most one exists.
#pragma once

#include <QImage>
#include <QString>

#include "i18n/ui/ui_language.h"
#include "preview/layout_preview_request.h"
#include "preview/preview_frame.h"
#include "preview/preview_grid.h"
#include "preview/preview_picture_cache.h"

namespace velliro {

class TFrmPreviewPDF : public TPreviewFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 568;
  static constexpr int kHeight = 516;

  explicit TFrmPreviewPDF(QWidget* parent = nullptr);
  ~TFrmPreviewPDF() override;

  // Lays the first page out and paints it.
  void UpdateLayoutPreview(const LayoutPreviewRequest& request);

  const PreviewGrid& Grid() const { return grid_; }
  const PreviewPictureCache& Pictures() const { return pictures_; }
  const QImage& Page() const { return page_; }

 private:
  PreviewPictureCache pictures_;
  PreviewGrid grid_;
  QImage page_;
};

// The window while it exists, else nullptr.
TFrmPreviewPDF* FrmPreviewPDF();
bool LayoutPreviewExists();

// Creates the window at left, top with the caption and the language applied and lays the
// page out, unless it exists already; in both cases shows it and brings it to the front.
void ShowLayoutPreview(const LayoutPreviewRequest& request, const QString& caption, int left,
                       int top, const UiLanguage& language);

// Redraws the open window; does nothing while none exists.
void UpdateLayoutPreview(const LayoutPreviewRequest& request);

// The preview button of the main window: the window beside mainWindow with the caption
// "PDF " + the button's caption.
void BtnPrevClick(const QWidget& mainWindow, const QString& btnPrevCaption,
                  const LayoutPreviewRequest& request, const UiLanguage& language);

}  // namespace velliro
