// The main window's controls and their places. Every control carries its name as
// object name, since language files address controls by name.
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "app/ui/frm_velliro.h"
#include "imagelist/sort_buttons.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumb_view_list_access.h"
#include "layout/ui/page_setting_controls.h"
#include "widgets/make_widget.h"
#include "widgets/skin_artwork.h"
#include "widgets/skin_button.h"
#include "widgets/skinned_window.h"

namespace velliro {
namespace {

// Creates a named, placed label with its text, so language files can find it by that name.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text) {
  QLabel* label = MakeWidget<QLabel>(parent, name, geometry);
  label->setText(text);
  return label;
}

// The list panel ends at 568, which leaves a 12-pixel gap before the column.
constexpr int kColumn = 580;  // left edge of the settings column

}  // namespace

// The order matters. CreateListArea creates imageList_ and LabelImage, which CreateSettingsColumn
// and the sort buttons' placing use.
void TFrmVelliro::CreateControls() {
  // Created first, the background lies beneath every later sibling, since Qt stacks siblings in
  // creation order.
  ImageBk = MakeWidget<QLabel>(this, "ImageBk", QRect(0, 0, kWidth, kHeight));
  CreateHeader();
  CreateListArea();
  CreateSettingsColumn();
}

void TFrmVelliro::CreateHeader() {
  // The 112-pixel drag strip comes before the header buttons, so they sit above it and take their
  // own clicks. Everything else in the header drags the window.
  LabelMove = MakeWidget<QLabel>(this, "LabelMove", QRect(0, 0, kWidth, 112));

  // The subtitle is a label, not part of the artwork, so that languages translate it.
  QLabel* subtitle =
      MakeLabel(this, "LabelSubtitle", QRect(89, 57, 190, 17), QStringLiteral("图片转 PDF 工具"));
  subtitle->setStyleSheet(QStringLiteral("color: #D6E7F5; font-size: 12px;"));
  subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);  // the header drags the window
  LabelVer = MakeLabel(this, "LabelVer", QRect(89, 78, 160, 14), QString());
  LabelVer->setStyleSheet(QStringLiteral("color: white;"));

  // The artwork is rendered at the screen's pixel ratio, so icons stay sharp on high-density
  // displays.
  const qreal dpr = devicePixelRatioF();
  auto headerButton = [&](const char* name, int x, int width, const QString& caption,
                          const QString& picture) {
    TSkinButton* b = MakeWidget<TSkinButton>(this, name, QRect(x, 16, width, 82));
    b->setText(caption);
    b->SetPicture(ArtworkPixmap(picture, QSize(36, 36), dpr));
    return b;
  };
  // The buttons are 100 wide with 4-pixel gaps: 290, 394 and 498. Help starts at 602 and, at 82
  // wide, ends at 684.
  BtnOpenFiles = headerButton("BtnOpenFiles", 290, 100, QStringLiteral("选择图片"),
                              QStringLiteral("add_pictures.svg"));
  BtnOpenFolder = headerButton("BtnOpenFolder", 394, 100, QStringLiteral("打开文件夹"),
                               QStringLiteral("open_folder.svg"));
  BtnConvert = headerButton("BtnConvert", 498, 100, QStringLiteral("开始转换"),
                            QStringLiteral("convert.svg"));
  BtnHelp = headerButton("BtnHelp", 602, 82, QStringLiteral("帮 助"), QStringLiteral("help.svg"));

  // Minimize spans 731 to 764 and close spans 764 to 811, which leaves one pixel at the window's
  // right edge. Both are 20 high, one pixel below the top.
  BtnSysMinSize = MakeWidget<TSkinButton>(this, "BtnSysMinSize", QRect(kWidth - 81, 1, 33, 20));
  BtnSysMinSize->SetPicture(ArtworkPixmap(QStringLiteral("minimize.svg"), QSize(12, 12), dpr));
  BtnSysMinSize->setToolTip(QStringLiteral("最小化"));
  BtnSysClose = MakeWidget<TSkinButton>(this, "BtnSysClose", QRect(kWidth - 48, 1, 47, 20));
  SkinnedWindow::StyleCloseButton(BtnSysClose, QStringLiteral("关闭"));

  // The 18-pixel flag ends at 724, exactly where the language label begins.
  ImageLanguage = MakeWidget<QLabel>(this, "ImageLanguage", QRect(706, 84, 18, 13));
  ImageLanguage->setCursor(Qt::PointingHandCursor);
  // Until a language with its flag is applied, a globe marks the language menu.
  ImageLanguage->setPixmap(ArtworkPixmap(QStringLiteral("globe.svg"), QSize(18, 13), dpr));
  // Clicks on the flag reach LabelLanguageClick through this window's eventFilter.
  ImageLanguage->installEventFilter(this);
  LabelLanguage =
      MakeLabel(this, "LabelLanguage", QRect(724, 82, 80, 16), QStringLiteral(" Language"));
  LabelLanguage->setStyleSheet(
      QStringLiteral("QLabel { color: white; font-weight: bold; }"
                     "QLabel:focus { border: 1px dashed white; }"));
  LabelLanguage->setCursor(Qt::PointingHandCursor);
  // The filter also opens the menu on Space, Return, Enter or Down once Tab has brought the focus
  // here.
  LabelLanguage->installEventFilter(this);
  // The menu starts empty. The language switcher fills it, and LabelLanguageClick does nothing
  // while it stays empty.
  PopupMenuLanguage = new QMenu(this);
  PopupMenuLanguage->setObjectName(QStringLiteral("PopupMenuLanguage"));

  LabelImage = MakeLabel(this, "LabelImage", QRect(14, 111, 200, 18), QStringLiteral("图片列表"));
  LabelPDF = MakeLabel(this, "LabelPDF", QRect(kColumn, 111, 200, 18), QStringLiteral("PDF 设置"));
  for (QLabel* l : {LabelImage, LabelPDF}) l->setStyleSheet(QStringLiteral("color: #2B5B85;"));
}

void TFrmVelliro::CreateListArea() {
  // The panel spans 8 to 568 and 136 to 482, below the 112-pixel header and above the info line.
  QFrame* panel = MakeWidget<QFrame>(this, "PanelList", QRect(8, 136, 560, 346));
  panel->setStyleSheet(
      QStringLiteral("#PanelList { background: white; border: 1px solid #C9D5E0; }"));
  PanelList = panel;
  // The list sits inside the panel's 1-pixel border: 560 − 2 by 346 − 2.
  ThumbView = MakeWidget<TThumbView>(PanelList, "ThumbView", QRect(1, 1, 558, 344));
  ThumbView->setFrameShape(QFrame::NoFrame);
  CreateSortButtons(this, BtnAscend, BtnDescend);
  PlaceSortButtons(LabelImage, BtnAscend, BtnDescend);
  // From here on, imageList_ is what the settings column, the convert command and the list actions
  // work through.
  imageList_ = std::make_unique<ThumbViewListAccess>(*ThumbView);

  // The progress panel is centred in the list panel: (560 − 320) / 2 = 120 and (346 − 120) / 2 =
  // 113.
  PanelState = MakeWidget<QLabel>(PanelList, "PanelState", QRect(120, 113, 320, 120));
  PanelState->setPixmap(
      ArtworkPixmap(QStringLiteral("progress_panel.svg"), QSize(320, 120), devicePixelRatioF()));
  // It stays hidden until a run or an add shows it.
  PanelState->hide();
  LabelWait = MakeLabel(PanelState, "LabelWait", QRect(50, 24, 256, 20), QString());
  LabelWait->setStyleSheet(QStringLiteral("color: #24415C;"));
  ProgressBar1 = MakeWidget<QProgressBar>(PanelState, "ProgressBar1", QRect(20, 56, 280, 12));
  ProgressBar1->setTextVisible(false);
  BtnCancelConvert =
      MakeWidget<QPushButton>(PanelState, "BtnCancelConvert", QRect(220, 80, 80, 26));
  BtnCancelConvert->setText(QStringLiteral("取消"));

  // The info line has 13-pixel margins on both sides (812 − 26 = 786 wide) and runs along the
  // footer below the list panel.
  LabelInfo = MakeLabel(this, "LabelInfo", QRect(13, 493, kWidth - 26, 16), QString());
  LabelInfo->setStyleSheet(QStringLiteral("color: white;"));
}

void TFrmVelliro::CreateSettingsColumn() {
  // This relies on imageList_, which CreateListArea has already made.
  pageControls_ = new PageSettingControls(*imageList_, this);
  // The column starts at the same top, 136, as the list panel.
  pageControls_->move(kColumn, 136);
}

}  // namespace velliro
