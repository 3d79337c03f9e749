// The right-hand column of the main window: the controls that show and edit the page
// settings, and the rules by which they keep each other consistent.
#pragma once

#include <QObject>
#include <functional>

#include "layout/core/page_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velliro {

class ImageListAccess;
class TFloatSpinEdit;
class TSpinEdit;
struct AppSettings;

struct PageSettingWidgets {
  QComboBox* ComboBoxSize = nullptr;
  QCheckBox* CheckBoxHor = nullptr;
  QLabel* LabelLandscape = nullptr;
  QLabel* LabelScale = nullptr;
  TSpinEdit* SpinEditScale = nullptr;
  TSpinEdit* SpinEditWidth = nullptr;
  TSpinEdit* SpinEditHeight = nullptr;
  TFloatSpinEdit* SpinEditMargin = nullptr;
  QCheckBox* CheckBoxNum = nullptr;
  QComboBox* ComboBoxCop = nullptr;
  QCheckBox* CheckBoxKeep = nullptr;  // optional
  TSpinEdit* SpinEditQuality = nullptr;
  QLabel* LabelPos = nullptr;
  QComboBox* ComboBoxPos = nullptr;
  QLabel* LabelMerge = nullptr;
  QComboBox* ComboBoxMerge = nullptr;
  QLineEdit* EditTitle = nullptr;
  QLineEdit* EditAuthor = nullptr;
  QLineEdit* EditSubject = nullptr;
  QLineEdit* EditKeywords = nullptr;
};

class PageSettingControls : public QObject {
  Q_OBJECT

 public:
  // Fills the fixed lists and connects the handlers; the widgets belong to the window.
  PageSettingControls(const PageSettingWidgets& widgets, ImageListAccess& list,
                      QObject* parent = nullptr);

  void FillSizeList();
  void ComboBoxSizeChange();
  void SpinEditWidthChange();
  void SpinEditScaleChange();
  void ComboBoxPosChange();
  void CheckBoxNumClick();
  // Both run after every change of the image list, in this order.
  void UpdatePictureSizeFields();
  void RefreshLayoutPreview();

  PageSizeMode Mode() const;
  PageSettings ReadPageSettings() const;

  // The settings file's page values into the controls, ending with ComboBoxSizeChange.
  void LoadSettings(const AppSettings& settings);
  void SaveSettings(AppSettings& settings) const;

  // What RefreshLayoutPreview does while a page-layout preview window is open.
  void SetLayoutPreviewRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }

  int CustomWidth() const { return customWidth_; }
  int CustomHeight() const { return customHeight_; }

 private:
  // Set while the program itself writes the width and height fields.
  class SuppressWidthChange;

  PageSettingWidgets w_;
  ImageListAccess& list_;
  int customWidth_ = 595;
  int customHeight_ = 842;
  int widthChangeTag_ = 0;
  std::function<void()> refresh_;
};

}  // namespace velliro
