// The picture preview: one frame of one file shown large in a modal window, with its
// file name, frame index and pixel size below it.
#pragma once

#include <QString>

#include "i18n/ui/ui_language.h"
#include "preview/preview_frame.h"

class QLabel;

namespace velliro {

class TFrmPreview : public TPreviewFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 829;
  static constexpr int kHeight = 591;

  explicit TFrmPreview(QWidget* parent = nullptr);

  // Loads frame `frame` of the file into the view and fills the three lines; a missing
  // file leaves the view empty and the lines "N/A". Read errors propagate.
  // A picture that cannot be read leaves the lines as they were and shows the reason
  // where the picture would be, after unreadableText's "%1".
  void LoadPicture(const QString& path, int frame);

  QString unreadableText = QStringLiteral("cannot be read: %1");
  QLabel* LabelReason = nullptr;

  QLabel* LabelFile1 = nullptr;
  QLabel* LabelIndex1 = nullptr;
  QLabel* LabelSize1 = nullptr;
  // Hidden: they only hold the words in front of the three lines, for language files.
  QLabel* LabelFile = nullptr;
  QLabel* LabelIndex = nullptr;
  QLabel* LabelSize = nullptr;
};

// The window while it exists (during ShowPicturePreview), else nullptr.
TFrmPreview* FrmPreview();

// Opens the preview with caption, shows it modally and returns when it has been closed.
// The window is destroyed in every case, also when reading the picture fails.
void ShowPicturePreview(const QString& caption, const QString& path, int frame,
                        const UiLanguage& language,
                        const QString& unreadableText = QStringLiteral("cannot be read: %1"));

}  // namespace velliro
