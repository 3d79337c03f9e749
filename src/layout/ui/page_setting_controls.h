// The right-hand column of the main window: a widget that builds the controls that show
// and edit the page settings, keeps them consistent by the rules below, and announces
// every change. The window only places it and connects to it.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "layout/core/page_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace velliro {

class ImageListAccess;
class TFloatSpinEdit;
class TSpinEdit;
struct AppSettings;

// The column's controls, named as the language files address them.
struct PageSettingWidgets {
  QLabel* LabelPaper = nullptr;
  QComboBox* ComboBoxSize = nullptr;
  QCheckBox* CheckBoxHor = nullptr;
  QLabel* LabelLandscape = nullptr;
  QLabel* LabelScale = nullptr;
  TSpinEdit* SpinEditScale = nullptr;
  QLabel* LabelWidth = nullptr;
  TSpinEdit* SpinEditWidth = nullptr;
  QLabel* LabelHeight = nullptr;
  TSpinEdit* SpinEditHeight = nullptr;
  QLabel* LabelMargin = nullptr;
  TFloatSpinEdit* SpinEditMargin = nullptr;
  QCheckBox* CheckBoxNum = nullptr;
  QLabel* LabelNum = nullptr;
  QLabel* Labelcompress = nullptr;
  QComboBox* ComboBoxCop = nullptr;
  QCheckBox* CheckBoxKeep = nullptr;
  QLabel* LabelKeep = nullptr;
  QLabel* LabelQuality = nullptr;
  TSpinEdit* SpinEditQuality = nullptr;
  QLabel* LabelPos = nullptr;
  QComboBox* ComboBoxPos = nullptr;
  QLabel* LabelMerge = nullptr;
  QComboBox* ComboBoxMerge = nullptr;
  QLineEdit* EditTitle = nullptr;
  QLineEdit* EditAuthor = nullptr;
  QLineEdit* EditSubject = nullptr;
  QLineEdit* EditKeywords = nullptr;
  QToolButton* BtnPrev = nullptr;
};

class PageSettingControls : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 223;
  static constexpr int kHeight = 346;

  // Builds the controls with their built-in values and fixed lists and connects the
  // handlers. The list gives the picture-size mode its first picture.
  explicit PageSettingControls(ImageListAccess& list, QWidget* parent = nullptr);

  void FillSizeList();
  void ComboBoxSizeChange();
  void SpinEditWidthChange();
  void SpinEditScaleChange();
  void ComboBoxPosChange();
  void CheckBoxNumClick();
  // Both run after every change of the image list, in this order.
  void UpdatePictureSizeFields();
  // Announces the settings as changed, so an open layout preview follows them.
  void RefreshLayoutPreview();

  PageSizeMode Mode() const;
  PageSettings ReadPageSettings() const;
  // Shows the settings, ending with ComboBoxSizeChange. The tiling item is the first
  // whose text gives the rows and columns (kept when none does); a custom size becomes
  // the remembered custom size; a paper's own size is taken from the table.
  void WritePageSettings(const PageSettings& settings);

  // The settings file's page values into the controls, ending with ComboBoxSizeChange.
  void LoadSettings(const AppSettings& settings);
  void SaveSettings(AppSettings& settings) const;

  // While converting every control is disabled; afterwards each gets back the enabled
  // state it had (landscape and the size fields depend on the mode).
  void SetConverting(bool converting);

  // The preview button's caption, which names the layout preview window.
  QString PreviewCaption() const;

  // The controls, for the window's tab order and hints.
  const PageSettingWidgets& Widgets() const { return w_; }

  int CustomWidth() const { return customWidth_; }
  int CustomHeight() const { return customHeight_; }

 signals:
  // After every change of a setting, by the user or by the program.
  void settingsChanged();
  // The preview button was pressed.
  void previewRequested();

 private:
  // Set while the program itself writes the width and height fields.
  class SuppressWidthChange;

  void CreateControls();
  void ConnectControls();
  QList<QWidget*> SwitchedWhileConverting() const;

  PageSettingWidgets w_;
  ImageListAccess& list_;
  int customWidth_;
  int customHeight_;
  int widthChangeTag_ = 0;
  bool rememberedHor_ = false;
  bool rememberedWidth_ = false;
  bool rememberedHeight_ = false;
};

}  // namespace velliro
