// The main window's controls and their places. Every control carries its name as
// object name, since language files address controls by name.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "app/ui/frm_velliro.h"
#include "widgets/skin_artwork.h"
#include "widgets/skin_button.h"
#include "widgets/skinned_window.h"
#include "imagelist/sort_buttons.h"
#include "imagelist/thumb_view.h"
#include "layout/ui/spin_edit.h"

namespace velliro {
namespace {

template <typename T, typename... Args>
T* Make(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
  T* widget = new T(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text) {
  QLabel* label = Make<QLabel>(parent, name, geometry);
  label->setText(text);
  return label;
}

constexpr int kColumn = 580;  // left edge of the settings column
constexpr int kColumnWidth = 223;
constexpr int kRow = 22;  // height of one field

}  // namespace

void TFrmVelliro::CreateControls() {
  ImageBk = Make<QLabel>(this, "ImageBk", QRect(0, 0, kWidth, kHeight));
  CreateHeader();
  CreateListArea();
  CreateSettingsColumn();
}

void TFrmVelliro::CreateHeader() {
  LabelMove = Make<QLabel>(this, "LabelMove", QRect(0, 0, kWidth, 112));

  LabelVer = MakeLabel(this, "LabelVer", QRect(89, 78, 160, 14), QString());
  LabelVer->setStyleSheet(QStringLiteral("color: white;"));

  const qreal dpr = devicePixelRatioF();
  auto headerButton = [&](const char* name, int x, int width, const QString& caption,
                          const QString& picture) {
    TSkinButton* b = Make<TSkinButton>(this, name, QRect(x, 16, width, 82));
    b->setText(caption);
    b->SetPicture(ArtworkPixmap(picture, QSize(36, 36), dpr));
    return b;
  };
  BtnOpenFiles = headerButton("BtnOpenFiles", 290, 100, QStringLiteral("选择图片"),
                              QStringLiteral("add_pictures.svg"));
  BtnOpenFolder = headerButton("BtnOpenFolder", 394, 100, QStringLiteral("打开文件夹"),
                               QStringLiteral("open_folder.svg"));
  BtnConvert = headerButton("BtnConvert", 498, 100, QStringLiteral("开始转换"),
                            QStringLiteral("convert.svg"));
  BtnHelp = headerButton("BtnHelp", 602, 82, QStringLiteral("帮 助"), QStringLiteral("help.svg"));

  BtnSysMinSize = Make<TSkinButton>(this, "BtnSysMinSize", QRect(kWidth - 81, 1, 33, 20));
  BtnSysMinSize->SetPicture(ArtworkPixmap(QStringLiteral("minimize.svg"), QSize(12, 12), dpr));
  BtnSysMinSize->setToolTip(QStringLiteral("最小化"));
  BtnSysClose = Make<TSkinButton>(this, "BtnSysClose", QRect(kWidth - 48, 1, 47, 20));
  SkinnedWindow::StyleCloseButton(BtnSysClose, QStringLiteral("关闭"));

  ImageLanguage = Make<QLabel>(this, "ImageLanguage", QRect(706, 84, 18, 13));
  ImageLanguage->setCursor(Qt::PointingHandCursor);
  // Until a language with its flag is applied, a globe marks the language menu.
  ImageLanguage->setPixmap(ArtworkPixmap(QStringLiteral("globe.svg"), QSize(18, 13), dpr));
  ImageLanguage->installEventFilter(this);
  LabelLanguage =
      MakeLabel(this, "LabelLanguage", QRect(724, 82, 80, 16), QStringLiteral(" Language"));
  LabelLanguage->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  LabelLanguage->setCursor(Qt::PointingHandCursor);
  LabelLanguage->installEventFilter(this);
  PopupMenuLanguage = new QMenu(this);
  PopupMenuLanguage->setObjectName(QStringLiteral("PopupMenuLanguage"));

  LabelImage = MakeLabel(this, "LabelImage", QRect(14, 111, 200, 18), QStringLiteral("图片列表"));
  LabelPDF = MakeLabel(this, "LabelPDF", QRect(kColumn, 111, 200, 18), QStringLiteral("PDF 设置"));
  for (QLabel* l : {LabelImage, LabelPDF}) l->setStyleSheet(QStringLiteral("color: #2B5B85;"));
}

void TFrmVelliro::CreateListArea() {
  QFrame* panel = Make<QFrame>(this, "PanelList", QRect(8, 136, 560, 346));
  panel->setStyleSheet(
      QStringLiteral("#PanelList { background: white; border: 1px solid #C9D5E0; }"));
  PanelList = panel;
  ThumbView = Make<TThumbView>(PanelList, "ThumbView", QRect(1, 1, 558, 344));
  ThumbView->setFrameShape(QFrame::NoFrame);
  CreateSortButtons(this, BtnAscend, BtnDescend);
  PlaceSortButtons(LabelImage, BtnAscend, BtnDescend);

  PanelState = Make<QLabel>(PanelList, "PanelState", QRect(120, 113, 320, 120));
  PanelState->setPixmap(
      ArtworkPixmap(QStringLiteral("progress_panel.svg"), QSize(320, 120), devicePixelRatioF()));
  PanelState->hide();
  LabelWait = MakeLabel(PanelState, "LabelWait", QRect(50, 24, 256, 20), QString());
  LabelWait->setStyleSheet(QStringLiteral("color: #24415C;"));
  ProgressBar1 = Make<QProgressBar>(PanelState, "ProgressBar1", QRect(20, 56, 280, 12));
  ProgressBar1->setTextVisible(false);
  BtnCancelConvert = Make<QPushButton>(PanelState, "BtnCancelConvert", QRect(220, 80, 80, 26));
  BtnCancelConvert->setText(QStringLiteral("取消"));

  LabelInfo = MakeLabel(this, "LabelInfo", QRect(13, 493, 700, 16), QString());
  LabelInfo->setStyleSheet(QStringLiteral("color: white;"));
}

void TFrmVelliro::CreateSettingsColumn() {
  const int x = kColumn;
  const int right = kColumn + kColumnWidth;
  auto label = [this](const char* name, QRect r, const QString& text) {
    QLabel* l = MakeLabel(this, name, r, text);
    l->setStyleSheet(QStringLiteral("color: #33475B;"));
    return l;
  };

  LabelPaper = label("LabelPaper", QRect(x, 136, 120, 16), QStringLiteral("纸张:"));
  ComboBoxSize = Make<QComboBox>(this, "ComboBoxSize", QRect(x, 154, kColumnWidth, kRow));
  LabelScale = label("LabelScale", QRect(x + 120, 157, 44, 16), QStringLiteral("比例%:"));
  SpinEditScale =
      Make<TSpinEdit>(this, "SpinEditScale", QRect(right - 58, 154, 58, kRow), 1, 100, 10, 5);
  SpinEditScale->setValue(100);

  CheckBoxHor = Make<QCheckBox>(this, "CheckBoxHor", QRect(x, 183, 18, 18));
  LabelLandscape = label("LabelLandscape", QRect(x + 20, 184, 80, 16), QStringLiteral("横向"));
  CheckBoxNum = Make<QCheckBox>(this, "CheckBoxNum", QRect(x + 116, 183, 18, 18));
  LabelNum = label("LabelNum", QRect(x + 136, 184, 80, 16), QStringLiteral("页码"));

  // Labels leave room for longer words than the Chinese ones (language files).
  LabelWidth = label("LabelWidth", QRect(x, 210, 40, 16), QStringLiteral("宽度:"));
  SpinEditWidth =
      Make<TSpinEdit>(this, "SpinEditWidth", QRect(x + 40, 206, 70, kRow), 1, 10000, 5, 1);
  LabelHeight = label("LabelHeight", QRect(x + 116, 210, 42, 16), QStringLiteral("高度:"));
  SpinEditHeight =
      Make<TSpinEdit>(this, "SpinEditHeight", QRect(right - 65, 206, 65, kRow), 1, 10000, 5, 1);
  SpinEditWidth->setValue(800);
  SpinEditHeight->setValue(600);
  SpinEditWidth->setEnabled(false);
  SpinEditHeight->setEnabled(false);

  LabelMargin = label("LabelMargin", QRect(x, 238, 68, 16), QStringLiteral("边距(cm):"));
  SpinEditMargin = Make<TFloatSpinEdit>(this, "SpinEditMargin", QRect(x + 68, 234, 46, kRow), 0.0,
                                        10.0, 0.5, 0.0);
  LabelQuality = label("LabelQuality", QRect(x + 120, 238, 45, 16), QStringLiteral("质量:"));
  SpinEditQuality =
      Make<TSpinEdit>(this, "SpinEditQuality", QRect(right - 58, 234, 58, kRow), 0, 100, 10, 5);
  SpinEditQuality->setValue(100);

  LabelPos = label("LabelPos", QRect(x, 266, 98, 16), QStringLiteral("在纸张中的位置:"));
  ComboBoxPos = Make<QComboBox>(this, "ComboBoxPos", QRect(x + 100, 262, kColumnWidth - 100, kRow));
  LabelMerge = label("LabelMerge", QRect(x, 294, 98, 16), QStringLiteral("拼图:"));
  ComboBoxMerge =
      Make<QComboBox>(this, "ComboBoxMerge", QRect(x + 100, 290, kColumnWidth - 100, kRow));
  Labelcompress = label("Labelcompress", QRect(x, 322, 98, 16), QStringLiteral("压缩:"));
  ComboBoxCop = Make<QComboBox>(this, "ComboBoxCop", QRect(x + 100, 318, kColumnWidth - 100, kRow));
  for (QComboBox* box : {ComboBoxPos, ComboBoxMerge, ComboBoxCop}) {
    box->view()->setMinimumWidth(170);
  }
  CheckBoxKeep = Make<QCheckBox>(this, "CheckBoxKeep", QRect(x, 344, 18, 18));
  LabelKeep = label("LabelKeep", QRect(x + 20, 345, kColumnWidth - 20, 16),
                    QStringLiteral("尽可能保留原始图片数据"));

  struct Info {
    const char* label;
    const char* edit;
    QString text;
    QLineEdit** field;
  };
  const Info infos[] = {
      {"LabelTitle", "EditTitle", QStringLiteral("标题:"), &EditTitle},
      {"LabelAuthor", "EditAuthor", QStringLiteral("作者:"), &EditAuthor},
      {"LabelSubject", "EditSubject", QStringLiteral("主题:"), &EditSubject},
      {"LabelKeywords", "EditKeywords", QStringLiteral("关键词:"), &EditKeywords}};
  int y = 366;
  for (const Info& info : infos) {
    label(info.label, QRect(x, y + 4, 54, 16), info.text);
    *info.field = Make<QLineEdit>(this, info.edit, QRect(x + 56, y, kColumnWidth - 56, kRow));
    y += 23;
  }

  BtnPrev = Make<QToolButton>(this, "BtnPrev", QRect(right - 96, 458, 96, 22));
  BtnPrev->setText(QStringLiteral("效果预览"));
  BtnPrev->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

}  // namespace velliro
