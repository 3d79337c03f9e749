// The settings column's controls and their places, relative to the column's top left.
// Every control carries its name as object name, since language files address controls
// by name. Captions are the built-in Chinese texts.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "layout/core/setting_ranges.h"
#include "layout/ui/page_setting_controls.h"
#include "layout/ui/spin_edit.h"
#include "widgets/make_widget.h"

namespace velliro {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text) {
  QLabel* label = MakeWidget<QLabel>(parent, name, geometry);
  label->setText(text);
  label->setStyleSheet(QStringLiteral("color: #33475B;"));
  return label;
}

constexpr int kRow = 22;  // height of one field

}  // namespace

// Controls sit at fixed pixel rectangles; right equals kWidth, so a field placed at right - w with
// width w ends flush with the column's edge. A label's top sits 4 px below its field's top, so the
// texts line up.
void PageSettingControls::CreateControls() {
  namespace range = settings_range;
  const int right = kWidth;
  QWidget* const p = this;

  w_.LabelPaper = MakeLabel(p, "LabelPaper", QRect(0, 0, 120, 16), QStringLiteral("纸张:"));
  w_.ComboBoxSize = MakeWidget<QComboBox>(p, "ComboBoxSize", QRect(0, 18, kWidth, kRow));
  w_.LabelScale = MakeLabel(p, "LabelScale", QRect(120, 21, 44, 16), QStringLiteral("比例%:"));
  w_.SpinEditScale = MakeWidget<TSpinEdit>(p, "SpinEditScale", QRect(right - 58, 18, 58, kRow),
                                           range::kScale.min, range::kScale.max, 10, 5);
  // Set before ConnectControls, so no handler runs.
  w_.SpinEditScale->setValue(100);

  w_.CheckBoxHor = MakeWidget<QCheckBox>(p, "CheckBoxHor", QRect(0, 47, 18, 18));
  w_.LabelLandscape = MakeLabel(p, "LabelLandscape", QRect(20, 48, 80, 16), QStringLiteral("横向"));
  w_.CheckBoxNum = MakeWidget<QCheckBox>(p, "CheckBoxNum", QRect(116, 47, 18, 18));
  w_.LabelNum = MakeLabel(p, "LabelNum", QRect(136, 48, 80, 16), QStringLiteral("页码"));

  // Labels leave room for longer words than the Chinese ones (language files).
  w_.LabelWidth = MakeLabel(p, "LabelWidth", QRect(0, 74, 40, 16), QStringLiteral("宽度:"));
  w_.SpinEditWidth = MakeWidget<TSpinEdit>(p, "SpinEditWidth", QRect(40, 70, 70, kRow),
                                           range::kPageWidth.min, range::kPageWidth.max, 5, 1);
  w_.LabelHeight = MakeLabel(p, "LabelHeight", QRect(116, 74, 42, 16), QStringLiteral("高度:"));
  w_.SpinEditHeight = MakeWidget<TSpinEdit>(p, "SpinEditHeight", QRect(right - 65, 70, 65, kRow),
                                            range::kPageHeight.min, range::kPageHeight.max, 5, 1);
  // The size fields start at 800 x 600 and disabled until ComboBoxSizeChange applies a mode that
  // enables them.
  w_.SpinEditWidth->setValue(800);
  w_.SpinEditHeight->setValue(600);
  w_.SpinEditWidth->setEnabled(false);
  w_.SpinEditHeight->setEnabled(false);

  w_.LabelMargin = MakeLabel(p, "LabelMargin", QRect(0, 102, 68, 16), QStringLiteral("边距(cm):"));
  w_.SpinEditMargin = MakeWidget<TFloatSpinEdit>(p, "SpinEditMargin", QRect(68, 98, 46, kRow),
                                                 range::kMargin.min, range::kMargin.max, 0.5, 0.0);
  w_.LabelQuality = MakeLabel(p, "LabelQuality", QRect(120, 102, 45, 16), QStringLiteral("质量:"));
  w_.SpinEditQuality = MakeWidget<TSpinEdit>(p, "SpinEditQuality", QRect(right - 58, 98, 58, kRow),
                                             range::kQuality.min, range::kQuality.max, 10, 5);
  w_.SpinEditQuality->setValue(100);

  // One rectangle, moved down for each list, puts the three lists to the right of their 98 px
  // labels and lets them reach the column's edge.
  const QRect list(100, 0, kWidth - 100, kRow);
  w_.LabelPos = MakeLabel(p, "LabelPos", QRect(0, 130, 98, 16), QStringLiteral("在纸张中的位置:"));
  w_.ComboBoxPos = MakeWidget<QComboBox>(p, "ComboBoxPos", list.translated(0, 126));
  w_.LabelMerge = MakeLabel(p, "LabelMerge", QRect(0, 158, 98, 16), QStringLiteral("拼图:"));
  w_.ComboBoxMerge = MakeWidget<QComboBox>(p, "ComboBoxMerge", list.translated(0, 154));
  w_.Labelcompress = MakeLabel(p, "Labelcompress", QRect(0, 186, 98, 16), QStringLiteral("压缩:"));
  w_.ComboBoxCop = MakeWidget<QComboBox>(p, "ComboBoxCop", list.translated(0, 182));
  for (QComboBox* box : {w_.ComboBoxPos, w_.ComboBoxMerge, w_.ComboBoxCop}) {
    // Popups are at least 170 px wide, so entries wider than the field remain readable.
    box->view()->setMinimumWidth(170);
  }
  // Created here, so the checks for a missing CheckBoxKeep elsewhere find it present.
  w_.CheckBoxKeep = MakeWidget<QCheckBox>(p, "CheckBoxKeep", QRect(0, 208, 18, 18));
  w_.LabelKeep = MakeLabel(p, "LabelKeep", QRect(20, 209, kWidth - 20, 16),
                           QStringLiteral("尽可能保留原始图片数据"));

  // Ties the label's name and the edit's name to the caption and to the w_ member that receives
  // the edit; labels are not stored.
  struct Info {
    const char* label;
    const char* edit;
    QString text;
    QLineEdit** field;
  };
  const Info infos[] = {
      {"LabelTitle", "EditTitle", QStringLiteral("标题:"), &w_.EditTitle},
      {"LabelAuthor", "EditAuthor", QStringLiteral("作者:"), &w_.EditAuthor},
      {"LabelSubject", "EditSubject", QStringLiteral("主题:"), &w_.EditSubject},
      {"LabelKeywords", "EditKeywords", QStringLiteral("关键词:"), &w_.EditKeywords}};
  // Rows are 23 px apart: 230, 253, 276, 299. The last one ends at 321, just above the preview
  // button at 323.
  int y = 230;
  for (const Info& info : infos) {
    MakeLabel(p, info.label, QRect(0, y + 4, 54, 16), info.text);
    *info.field = MakeWidget<QLineEdit>(p, info.edit, QRect(56, y, kWidth - 56, kRow));
    y += 23;
  }

  w_.BtnPrev = MakeWidget<QToolButton>(p, "BtnPrev", QRect(right - 96, 323, 96, 22));
  w_.BtnPrev->setText(QStringLiteral("效果预览"));
  w_.BtnPrev->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

}  // namespace velliro
