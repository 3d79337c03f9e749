// The main window: a borderless, skinned 812 x 516 window with its own header chrome,
// the picture list on the left and the page settings on the right.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <memory>

#include "app/core/app_settings.h"
#include "app/ui/app_environment.h"
#include "i18n/core/message_texts.h"
#include "widgets/skin_artwork.h"

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace velliro {

class ConvertCommand;
class DialogSeam;
class ImageListActions;
class LanguageSwitcher;
struct LayoutPreviewRequest;
class PageSettingControls;
class SkinnedWindow;
class TFormShadow;
class TSkinButton;
class TThumbView;
class ThumbViewListAccess;
class WindowListHost;

class TFrmVelliro : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 812;
  static constexpr int kHeight = 516;

  TFrmVelliro(const AppEnvironment& environment, DialogSeam& dialogs, QWidget* parent = nullptr);
  ~TFrmVelliro() override;

  void FormCreate();
  void FormClose();
  void LabelMoveMouseDown(const QPoint& globalPos);
  void BtnSysMinSizeClick();
  void BtnSysCloseClick();
  void BtnHelpClick();
  void LabelLanguageClick();
  void BtnPrevClick();
  // Files and folders given on the command line or by a later start (start_paths.cpp).
  void AddStartPaths(const QStringList& paths);
  void UpdateListInfo();
  // Paints the face of a language onto the background and keeps the rounded shape.
  void ApplySkin(Face face);

  const QString& AppPath() const { return appPath_; }
  QString CurrentLanguage() const;
  const QString& CurPath() const { return curPath_; }
  MessageTexts& Messages() { return messages_; }
  PageSettingControls& PageControls() { return *pageControls_; }
  ConvertCommand& Convert() { return *convert_; }
  ThumbViewListAccess& ImageList() { return *imageList_; }
  ImageListActions& ListActions() { return *listActions_; }
  TFormShadow* Shadow() const;
  LanguageSwitcher& Languages() { return *languages_; }
  // The window as it looks on screen: its glow, its rounded shape and its content.
  QImage Snapshot();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateHeader();
  void CreateListArea();
  void CreateSettingsColumn();
  void CreateConvertCommand();
  void CreateLanguageSwitcher();
  void CreateListActions();
  void ConnectControls();
  void SetUpKeyboard();
  // The hint under the compression list when its choice stores colour uncompressed.
  void ShowCompressionHint(bool popUp);
  QString Message(const char* key) const;
  LayoutPreviewRequest LayoutRequest() const;

  AppEnvironment environment_;
  DialogSeam& dialogs_;
  MessageTexts messages_;
  QString appPath_;
  QString curPath_;
  SkinnedWindow* skin_ = nullptr;
  std::unique_ptr<LanguageSwitcher> languages_;
  bool closed_ = false;

  std::unique_ptr<ThumbViewListAccess> imageList_;
  std::unique_ptr<WindowListHost> listHost_;
  ImageListActions* listActions_ = nullptr;
  PageSettingControls* pageControls_ = nullptr;
  ConvertCommand* convert_ = nullptr;

  // Controls, named as the language files address them.
  QLabel* ImageBk = nullptr;
  QLabel* LabelMove = nullptr;
  QLabel* LabelVer = nullptr;
  TSkinButton* BtnSysMinSize = nullptr;
  TSkinButton* BtnSysClose = nullptr;
  TSkinButton* BtnOpenFiles = nullptr;
  TSkinButton* BtnOpenFolder = nullptr;
  TSkinButton* BtnConvert = nullptr;
  TSkinButton* BtnHelp = nullptr;
  QLabel* LabelLanguage = nullptr;
  QLabel* ImageLanguage = nullptr;
  QMenu* PopupMenuLanguage = nullptr;
  QLabel* LabelImage = nullptr;
  QLabel* LabelPDF = nullptr;
  QWidget* PanelList = nullptr;
  TThumbView* ThumbView = nullptr;
  QToolButton* BtnAscend = nullptr;
  QToolButton* BtnDescend = nullptr;
  QLabel* LabelInfo = nullptr;
  QLabel* PanelState = nullptr;
  QLabel* LabelWait = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* BtnCancelConvert = nullptr;
};

}  // namespace velliro
