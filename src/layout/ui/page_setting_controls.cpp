/*
 * Keeps the page-setting controls consistent with one another and with the first picture of the
 * list, and copies values between the controls and PageSettings or AppSettings. The constructor
 * builds the controls, fills the fixed lists and only then connects the handlers, so its own
 * setValue calls reach no handler. Each handler updates the fields that depend on the change and
 * then calls RefreshLayoutPreview, which emits settingsChanged. While the code itself writes the
 * width and height fields, widthChangeTag_ is non-zero, so SpinEditWidthChange ignores those
 * writes and customWidth_ and customHeight_ hold only values the user set in an enabled field.
 */
#include "layout/ui/page_setting_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "app/core/app_settings.h"
#include "layout/core/setting_ranges.h"
#include "layout/ui/image_list_access.h"
#include "layout/ui/size_mode.h"
#include "layout/ui/spin_edit.h"

namespace velliro {

// Sets widthChangeTag_ to -1 for its lifetime and back to 0, not to the earlier value, when
// destroyed. Guards must therefore not be nested, or the inner one clears the flag while the outer
// one is still alive. It cannot be copied, so only one destructor resets the flag.
class PageSettingControls::SuppressWidthChange {
 public:
  explicit SuppressWidthChange(PageSettingControls& c) : c_(c) { c_.widthChangeTag_ = -1; }
  ~SuppressWidthChange() { c_.widthChangeTag_ = 0; }
  SuppressWidthChange(const SuppressWidthChange&) = delete;
  SuppressWidthChange& operator=(const SuppressWidthChange&) = delete;

 private:
  PageSettingControls& c_;
};

namespace {

// Keeps index only when it lies in [0, count); for example, count 5 with index -1 or index 7 gives
// fallback.
int IndexOrDefault(int index, int count, int fallback) {
  return index >= 0 && index < count ? index : fallback;
}

// A language file may list other papers than the table has; never past its ends.
int PaperIndexOf(int index) {
  // With a 10-entry table, 12 becomes 9 and -1 becomes 0. The table must not be empty, because
  // std::clamp needs its lower bound to be no greater than its upper bound.
  return std::clamp(index, 0, static_cast<int>(PaperSizeTable.size()) - 1);
}

}  // namespace

PageSettingControls::PageSettingControls(ImageListAccess& list, QWidget* parent)
    : QWidget(parent),
      list_(list),
      customWidth_(settings_range::kPageWidth.default_value),
      customHeight_(settings_range::kPageHeight.default_value) {
  setObjectName(QStringLiteral("PanelSettings"));
  resize(kWidth, kHeight);
  CreateControls();

  w_.ComboBoxCop->clear();
  for (const CompressionChoice& c : CompressionTable)
    w_.ComboBoxCop->addItem(QString::fromUtf8(c.text));
  // No compression choice is selected at first; ReadPageSettings falls back to the default entry
  // while the index is -1.
  w_.ComboBoxCop->setCurrentIndex(-1);
  w_.ComboBoxPos->clear();
  for (const char* p : PositionList) w_.ComboBoxPos->addItem(QString::fromUtf8(p));
  w_.ComboBoxPos->setCurrentIndex(settings_range::kPosition.default_value);
  w_.ComboBoxMerge->clear();
  for (const char* t : TilingList) w_.ComboBoxMerge->addItem(QString::fromUtf8(t));
  w_.ComboBoxMerge->setCurrentIndex(settings_range::kTilingList.default_value);
  w_.ComboBoxSize->setMaxVisibleItems(20);
  ConnectControls();
}

void PageSettingControls::ConnectControls() {
  // Lists react to the user's choice only, as their handlers expect. The size and margin
  // fields take a value when it is finished (Enter, Tab, leaving the field, an arrow
  // step), not at every keystroke: "500" typed is never a page 5 points wide.
  connect(w_.ComboBoxSize, &QComboBox::activated, this, &PageSettingControls::ComboBoxSizeChange);
  // Landscape runs the size-list handler because it changes the paper page that handler writes.
  connect(w_.CheckBoxHor, &QCheckBox::clicked, this, &PageSettingControls::ComboBoxSizeChange);
  for (QSpinBox* spin :
       {static_cast<QSpinBox*>(w_.SpinEditWidth), static_cast<QSpinBox*>(w_.SpinEditHeight)}) {
    spin->setKeyboardTracking(false);
    // Both fields go to one handler, which records width and height together.
    connect(spin, &QSpinBox::valueChanged, this, &PageSettingControls::SpinEditWidthChange);
  }
  w_.SpinEditMargin->setKeyboardTracking(false);
  connect(w_.SpinEditMargin, &QDoubleSpinBox::valueChanged, this,
          &PageSettingControls::SpinEditWidthChange);
  // textChanged fires on every keystroke and on setValue, so the picture-size page follows the
  // scale as it is typed.
  connect(w_.SpinEditScale, &QSpinBox::textChanged, this,
          &PageSettingControls::SpinEditScaleChange);
  connect(w_.ComboBoxPos, &QComboBox::activated, this, &PageSettingControls::ComboBoxPosChange);
  connect(w_.ComboBoxMerge, &QComboBox::activated, this, &PageSettingControls::ComboBoxPosChange);
  connect(w_.CheckBoxNum, &QCheckBox::clicked, this, &PageSettingControls::CheckBoxNumClick);
  // Read only when converting, but a change is still a change.
  connect(w_.ComboBoxCop, &QComboBox::activated, this, &PageSettingControls::settingsChanged);
  connect(w_.SpinEditQuality, &QSpinBox::textChanged, this, &PageSettingControls::settingsChanged);
  for (QLineEdit* edit : {w_.EditTitle, w_.EditAuthor, w_.EditSubject, w_.EditKeywords}) {
    connect(edit, &QLineEdit::textEdited, this, &PageSettingControls::settingsChanged);
  }
  connect(w_.BtnPrev, &QAbstractButton::clicked, this, &PageSettingControls::previewRequested);
}

// The paper names come first, followed by the picture-size and custom entries, which
// WritePageSettings finds at count - 2 and count - 1. setCurrentIndex emits no activated signal,
// so ComboBoxSizeChange has to be called separately.
void PageSettingControls::FillSizeList() {
  QComboBox* box = w_.ComboBoxSize;
  box->clear();
  for (const PaperSize& paper : PaperSizeTable) box->addItem(QString::fromUtf8(paper.name));
  box->addItem(QStringLiteral("第一幅图片尺寸"));
  box->addItem(QStringLiteral("自定义"));
  box->setCurrentIndex(0);
}

PageSizeMode PageSettingControls::Mode() const {
  return SizeModeOf(w_.ComboBoxSize->currentIndex(), w_.ComboBoxSize->count());
}

void PageSettingControls::ComboBoxSizeChange() {
  const PageSizeMode mode = Mode();
  const SizeModeLook look = LookOfMode(mode);
  w_.SpinEditWidth->setEnabled(look.sizeFieldsEnabled);
  w_.SpinEditHeight->setEnabled(look.sizeFieldsEnabled);
  w_.CheckBoxHor->setEnabled(look.landscapeEnabled);
  w_.LabelLandscape->setEnabled(look.landscapeEnabled);
  {
    // Without the guard, writing the width in Custom mode would run SpinEditWidthChange and store
    // the new width together with the old height as the custom pair.
    SuppressWidthChange suppress(*this);
    w_.LabelScale->setVisible(look.scaleVisible);
    w_.SpinEditScale->setVisible(look.scaleVisible);
    w_.ComboBoxSize->resize(look.sizeListWidth, w_.ComboBoxSize->height());
    w_.LabelLandscape->setVisible(look.landscapeVisible);
    w_.CheckBoxHor->setVisible(look.landscapeVisible);
    for (QWidget* placement :
         {static_cast<QWidget*>(w_.LabelPos), static_cast<QWidget*>(w_.ComboBoxPos),
          static_cast<QWidget*>(w_.LabelMerge), static_cast<QWidget*>(w_.ComboBoxMerge)}) {
      placement->setVisible(look.placementVisible);
    }
    switch (mode) {
      case PageSizeMode::PictureSize:
        UpdatePictureSizeFields();
        break;
      case PageSizeMode::Custom:
        w_.SpinEditWidth->setValue(customWidth_);
        w_.SpinEditHeight->setValue(customHeight_);
        break;
      case PageSizeMode::Paper: {
        const PageSize page =
            PaperPage(PaperIndexOf(w_.ComboBoxSize->currentIndex()), w_.CheckBoxHor->isChecked());
        w_.SpinEditWidth->setValue(page.width);
        w_.SpinEditHeight->setValue(page.height);
        break;
      }
    }
  }
  // Runs after the guard is released, so one settingsChanged follows all the writes above.
  RefreshLayoutPreview();
}

// Values are recorded only while the width field is enabled, so pages computed for paper or
// picture size never become custom values. The margin also routes here, which is why the
// picture-size page is recomputed below.
void PageSettingControls::SpinEditWidthChange() {
  if (widthChangeTag_ != 0) return;
  if (w_.SpinEditWidth->isEnabled()) {
    customWidth_ = w_.SpinEditWidth->Value();
    customHeight_ = w_.SpinEditHeight->Value();
  }
  // A margin too large for the page stays as typed; converting refuses it with the
  // same message as for a paper size, instead of it changing unseen.
  if (Mode() == PageSizeMode::PictureSize) UpdatePictureSizeFields();
  RefreshLayoutPreview();
}

void PageSettingControls::SpinEditScaleChange() {
  // Returns at once unless picture-size mode is chosen, so in other modes the scale only refreshes
  // the preview.
  UpdatePictureSizeFields();
  RefreshLayoutPreview();
}

void PageSettingControls::ComboBoxPosChange() { RefreshLayoutPreview(); }

void PageSettingControls::CheckBoxNumClick() { RefreshLayoutPreview(); }

void PageSettingControls::UpdatePictureSizeFields() {
  if (Mode() != PageSizeMode::PictureSize) return;
  // Restores the flag as it was: ComboBoxSizeChange calls this with the flag already set.
  const int before = widthChangeTag_;
  widthChangeTag_ = -1;
  // An empty list gives a 1 x 1 page. An unreadable first picture is passed on with its 0 x 0
  // size.
  PageSize page{1, 1};
  if (list_.Count() > 0) {
    const PageSize pixels = list_.FullPixelSize(0);
    page = PictureSizePage(pixels.width, pixels.height, list_.Entry(0).angle,
                           w_.SpinEditScale->Value(), w_.SpinEditMargin->Value());
  }
  // Writes only on a real change, so unchanged sizes emit no valueChanged.
  if (page.width != w_.SpinEditWidth->Value() || page.height != w_.SpinEditHeight->Value()) {
    w_.SpinEditWidth->setValue(page.width);
    w_.SpinEditHeight->setValue(page.height);
  }
  widthChangeTag_ = before;
}

void PageSettingControls::RefreshLayoutPreview() { emit settingsChanged(); }

PageSettings PageSettingControls::ReadPageSettings() const {
  PageSettings s;
  s.mode = Mode();
  // Outside Paper mode the paper index is always 0.
  s.paper_index = s.mode == PageSizeMode::Paper ? PaperIndexOf(w_.ComboBoxSize->currentIndex()) : 0;
  s.landscape = w_.CheckBoxHor->isChecked();
  s.scale = w_.SpinEditScale->Value();
  s.page_width = w_.SpinEditWidth->Value();
  s.page_height = w_.SpinEditHeight->Value();
  s.margin = w_.SpinEditMargin->Value();
  s.position = IndexOrDefault(w_.ComboBoxPos->currentIndex(), static_cast<int>(PositionList.size()),
                              settings_range::kPosition.default_value);
  if (s.mode == PageSizeMode::PictureSize) {
    // A page the size of a picture holds one picture, whatever the merge list shows.
    s.rows = s.columns = 1;
  } else {
    // The tiling is read from the text of the selected item, not from its index.
    const Tiling tiling = ParseTiling(w_.ComboBoxMerge->currentText().toStdString());
    s.rows = tiling.rows;
    s.columns = tiling.columns;
  }
  s.page_numbers = w_.CheckBoxNum->isChecked();
  // An unselected compression list (-1) or a list longer than the table falls back to the default
  // entry.
  const int cop =
      IndexOrDefault(w_.ComboBoxCop->currentIndex(), static_cast<int>(CompressionTable.size()),
                     settings_range::kCompressionList.default_value);
  s.compression = CompressionTable[static_cast<std::size_t>(cop)].code;
  s.quality = w_.SpinEditQuality->Value();
  // Reads as false when the optional checkbox does not exist.
  s.keep_original = w_.CheckBoxKeep != nullptr && w_.CheckBoxKeep->isChecked();
  s.title = w_.EditTitle->text().toStdString();
  s.author = w_.EditAuthor->text().toStdString();
  s.subject = w_.EditSubject->text().toStdString();
  s.keywords = w_.EditKeywords->text().toStdString();
  return s;
}

void PageSettingControls::WritePageSettings(const PageSettings& s) {
  {
    // The fields are written by ComboBoxSizeChange below, once the mode is set.
    SuppressWidthChange suppress(*this);
    const int count = w_.ComboBoxSize->count();
    switch (s.mode) {
      case PageSizeMode::Paper:
        w_.ComboBoxSize->setCurrentIndex(s.paper_index);
        break;
      case PageSizeMode::PictureSize:
        w_.ComboBoxSize->setCurrentIndex(count - 2);
        break;
      case PageSizeMode::Custom:
        w_.ComboBoxSize->setCurrentIndex(count - 1);
        // Only Custom mode stores the given width and height; for the other modes
        // ComboBoxSizeChange writes the fields from the paper or picture.
        customWidth_ = s.page_width;
        customHeight_ = s.page_height;
        break;
    }
    w_.CheckBoxHor->setChecked(s.landscape);
    w_.SpinEditScale->setValue(s.scale);
    w_.SpinEditMargin->setValue(s.margin);
    w_.ComboBoxPos->setCurrentIndex(s.position);
    // The entry whose parsed text matches rows and columns is selected; if none matches, the
    // selection stays as it was.
    for (int i = 0; i < w_.ComboBoxMerge->count(); ++i) {
      const Tiling tiling = ParseTiling(w_.ComboBoxMerge->itemText(i).toStdString());
      if (tiling.rows == s.rows && tiling.columns == s.columns) {
        w_.ComboBoxMerge->setCurrentIndex(i);
        break;
      }
    }
    w_.CheckBoxNum->setChecked(s.page_numbers);
    if (const CompressionChoice* choice = FindCompression(s.compression)) {
      // The pointer difference is a valid list index because the constructor added one item per
      // table entry, in table order.
      w_.ComboBoxCop->setCurrentIndex(static_cast<int>(choice - CompressionTable.data()));
    }
    w_.SpinEditQuality->setValue(s.quality);
    w_.EditTitle->setText(QString::fromStdString(s.title));
    w_.EditAuthor->setText(QString::fromStdString(s.author));
    w_.EditSubject->setText(QString::fromStdString(s.subject));
    w_.EditKeywords->setText(QString::fromStdString(s.keywords));
  }
  // Called after the block, since its own guard would otherwise be nested inside this one and
  // clear the flag early.
  ComboBoxSizeChange();
}

void PageSettingControls::LoadSettings(const AppSettings& s) {
  // Each default comes from a default-constructed AppSettings.
  const AppSettings defaults;
  // An index outside its list falls back to the key's default, keeping the settings usable.
  w_.ComboBoxCop->setCurrentIndex(IndexOrDefault(s.cop, w_.ComboBoxCop->count(), defaults.cop));
  w_.ComboBoxSize->setCurrentIndex(IndexOrDefault(s.size, w_.ComboBoxSize->count(), defaults.size));
  w_.CheckBoxHor->setChecked(s.hor);
  w_.SpinEditScale->setValue(s.scale);
  // Stored before ComboBoxSizeChange, so Custom mode shows these values.
  customWidth_ = s.width;
  customHeight_ = s.height;
  w_.ComboBoxPos->setCurrentIndex(IndexOrDefault(s.pos, w_.ComboBoxPos->count(), defaults.pos));
  w_.ComboBoxMerge->setCurrentIndex(
      IndexOrDefault(s.merge, w_.ComboBoxMerge->count(), defaults.merge));
  w_.SpinEditMargin->setValue(s.margin);
  w_.SpinEditQuality->setValue(s.jpegQuality);
  w_.CheckBoxNum->setChecked(s.pageNumber);
  if (w_.CheckBoxKeep != nullptr) w_.CheckBoxKeep->setChecked(s.keepOriginal);
  ComboBoxSizeChange();
}

// Indices are saved raw, -1 included; LoadSettings repairs out-of-range ones. Width and height are
// the custom pair, not the fields, so a paper page is never saved as custom.
void PageSettingControls::SaveSettings(AppSettings& s) const {
  s.cop = w_.ComboBoxCop->currentIndex();
  s.hor = w_.CheckBoxHor->isChecked();
  s.size = w_.ComboBoxSize->currentIndex();
  s.scale = w_.SpinEditScale->Value();
  s.width = customWidth_;
  s.height = customHeight_;
  s.pos = w_.ComboBoxPos->currentIndex();
  s.merge = w_.ComboBoxMerge->currentIndex();
  s.margin = w_.SpinEditMargin->Value();
  s.jpegQuality = w_.SpinEditQuality->Value();
  s.pageNumber = w_.CheckBoxNum->isChecked();
  s.keepOriginal = w_.CheckBoxKeep != nullptr && w_.CheckBoxKeep->isChecked();
}

// Landscape, width and height are absent because their enabled state depends on the mode;
// SetConverting handles them itself.
QList<QWidget*> PageSettingControls::SwitchedWhileConverting() const {
  return {w_.ComboBoxSize,    w_.SpinEditScale, w_.SpinEditMargin, w_.CheckBoxNum, w_.ComboBoxCop,
          w_.SpinEditQuality, w_.ComboBoxPos,   w_.ComboBoxMerge,  w_.BtnPrev,     w_.EditTitle,
          w_.EditAuthor,      w_.EditSubject,   w_.EditKeywords,   w_.CheckBoxKeep};
}

// Calls must alternate, true and then false: a second true would remember the disabled state, and
// the end of conversion would then leave those fields disabled.
void PageSettingControls::SetConverting(bool converting) {
  if (converting) {
    rememberedHor_ = w_.CheckBoxHor->isEnabled();
    rememberedWidth_ = w_.SpinEditWidth->isEnabled();
    rememberedHeight_ = w_.SpinEditHeight->isEnabled();
    w_.CheckBoxHor->setEnabled(false);
    w_.SpinEditWidth->setEnabled(false);
    w_.SpinEditHeight->setEnabled(false);
  } else {
    w_.CheckBoxHor->setEnabled(rememberedHor_);
    w_.SpinEditWidth->setEnabled(rememberedWidth_);
    w_.SpinEditHeight->setEnabled(rememberedHeight_);
  }
  for (QWidget* widget : SwitchedWhileConverting()) widget->setEnabled(!converting);
}

QString PageSettingControls::PreviewCaption() const { return w_.BtnPrev->text(); }

}  // namespace velliro
