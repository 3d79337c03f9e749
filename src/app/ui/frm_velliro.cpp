#include "app/ui/frm_velliro.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "widgets/dialog_seam.h"
#include "widgets/skinned_window.h"
#include "widgets/skin_button.h"
#include "common/replace_all.h"
#include "i18n/core/language_index.h"
#include "i18n/ui/language_switcher.h"
#include "imagelist/image_adding.h"
#include "imagelist/image_list_actions.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumb_view_list_access.h"
#include "imagelist/window_list_host.h"
#include "layout/ui/convert_command.h"
#include "layout/ui/page_setting_controls.h"
#include "layout/ui/spin_edit.h"
#include "preview/frm_preview.h"
#include "preview/frm_preview_pdf.h"
#include "preview/layout_preview_request.h"

namespace velliro {
namespace {

QFont WindowFont(int pointSize) {
  QFont font;
  // Tahoma where it exists; the CJK font carries the Chinese texts.
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"),
                    QStringLiteral("Noto Sans CJK SC")});
  font.setPointSize(pointSize);
  return font;
}

// Adding pictures shares the progress panel with a conversion, so files dropped, pasted
// or asked for by Insert wait until the run has ended. Moving entries stays possible.
bool AddsPictures(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->mimeData()->hasFormat(QString::fromLatin1(TThumbView::kDragMimeType))) return false;
      drop->ignore();
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      return key->key() == Qt::Key_Insert ||
             (key->key() == Qt::Key_V && (key->modifiers() & Qt::ControlModifier));
    }
    default:
      return false;
  }
}

}  // namespace

TFrmVelliro::TFrmVelliro(const AppEnvironment& environment, DialogSeam& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      environment_(environment),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("FrmVelliro"));
  setWindowTitle(QStringLiteral("Velliro"));
  setFixedSize(kWidth, kHeight);
  setFont(WindowFont(8));
  setAttribute(Qt::WA_DeleteOnClose, false);
  CreateControls();

  imageList_ = std::make_unique<ThumbViewListAccess>(*ThumbView);
  PageSettingWidgets pw;
  pw.ComboBoxSize = ComboBoxSize;
  pw.CheckBoxHor = CheckBoxHor;
  pw.LabelLandscape = LabelLandscape;
  pw.LabelScale = LabelScale;
  pw.SpinEditScale = SpinEditScale;
  pw.SpinEditWidth = SpinEditWidth;
  pw.SpinEditHeight = SpinEditHeight;
  pw.SpinEditMargin = SpinEditMargin;
  pw.CheckBoxNum = CheckBoxNum;
  pw.ComboBoxCop = ComboBoxCop;
  pw.CheckBoxKeep = CheckBoxKeep;
  pw.SpinEditQuality = SpinEditQuality;
  pw.LabelPos = LabelPos;
  pw.ComboBoxPos = ComboBoxPos;
  pw.LabelMerge = LabelMerge;
  pw.ComboBoxMerge = ComboBoxMerge;
  pw.EditTitle = EditTitle;
  pw.EditAuthor = EditAuthor;
  pw.EditSubject = EditSubject;
  pw.EditKeywords = EditKeywords;
  pageControls_ = new PageSettingControls(pw, *imageList_, this);

  ConvertWidgets cw;
  cw.PanelState = PanelState;
  cw.LabelWait = LabelWait;
  cw.ProgressBar1 = ProgressBar1;
  cw.BtnCancelConvert = BtnCancelConvert;
  cw.CheckBoxHor = CheckBoxHor;
  cw.SpinEditWidth = SpinEditWidth;
  cw.SpinEditHeight = SpinEditHeight;
  cw.switched = QList<QWidget*>{BtnOpenFiles,    BtnOpenFolder,  BtnConvert,    ComboBoxSize,
                                SpinEditScale,   SpinEditMargin, CheckBoxNum,   ComboBoxCop,
                                CheckBoxKeep,
                                SpinEditQuality, ComboBoxPos,    ComboBoxMerge, BtnPrev,
                                EditTitle,       EditAuthor,     EditSubject,   EditKeywords};
  convert_ = new ConvertCommand(this, cw, *pageControls_, *imageList_, messages_, dialogs_, this);

  languages_ = std::make_unique<LanguageSwitcher>(
      *this, *PopupMenuLanguage, ImageLanguage, messages_,
      FindLanguagesFolder(std::filesystem::path(environment_.appPath.toStdU16String())));
  languages_->paintSkin = [this](bool chinese) {
    ApplySkin(chinese ? Face::Chinese : Face::Other);
  };
  languages_->updateListInfo = [this] { UpdateListInfo(); };

  connect(BtnSysMinSize, &QAbstractButton::clicked, this, &TFrmVelliro::BtnSysMinSizeClick);
  connect(BtnSysClose, &QAbstractButton::clicked, this, &TFrmVelliro::BtnSysCloseClick);
  connect(BtnHelp, &QAbstractButton::clicked, this, &TFrmVelliro::BtnHelpClick);

  ListWindowParts parts;
  parts.window = this;
  parts.dialogs = &dialogs_;
  parts.texts = &messages_;
  parts.cur_path = &curPath_;
  parts.PanelState = PanelState;
  parts.LabelWait = LabelWait;
  parts.ProgressBar1 = ProgressBar1;
  parts.disabled_while_adding = {BtnOpenFiles, BtnOpenFolder, BtnConvert};
  parts.hidden_while_adding = {BtnCancelConvert};
  parts.LabelInfo = LabelInfo;
  parts.update_picture_size_fields = [this] { pageControls_->UpdatePictureSizeFields(); };
  parts.refresh_layout_preview = [this] { pageControls_->RefreshLayoutPreview(); };
  parts.page_count_text = [this] {
    const int count = imageList_->Count();
    if (count <= 0) return QString();
    const PageSettings settings = pageControls_->ReadPageSettings();
    const int per_page = std::max(1, settings.rows * settings.columns);
    const std::string text = ReplaceAll(messages_.Text("MS_Pages"), "%1",
                                        std::to_string((count + per_page - 1) / per_page));
    return QString::fromStdString(text);
  };
  parts.show_preview = [this](const QString& caption, const QString& path, int frame) {
    ShowPicturePreview(caption, path, frame, languages_->Language());
  };
  listHost_ = std::make_unique<WindowListHost>(std::move(parts));
  listActions_ = new ImageListActions(ThumbView, listHost_.get(), this);
  connect(BtnOpenFiles, &QAbstractButton::clicked, listActions_,
          &ImageListActions::BtnOpenFilesClick);
  connect(BtnOpenFolder, &QAbstractButton::clicked, listActions_,
          &ImageListActions::BtnOpenFolderClick);
  connect(BtnAscend, &QAbstractButton::clicked, listActions_, &ImageListActions::BtnAscendClick);
  connect(BtnDescend, &QAbstractButton::clicked, listActions_, &ImageListActions::BtnDescendClick);
  connect(BtnConvert, &QAbstractButton::clicked, convert_, &ConvertCommand::BtnConvertClick);
  ThumbView->installEventFilter(this);
  ThumbView->viewport()->installEventFilter(this);
  connect(listActions_->PopupMenu1, &QMenu::aboutToShow, this, [this] {
    if (convert_->IsRunning()) listActions_->PM_Paste->setEnabled(false);
  });
  connect(BtnPrev, &QAbstractButton::clicked, this, &TFrmVelliro::BtnPrevClick);
  pageControls_->SetLayoutPreviewRefresh([this] {
    UpdateListInfo();  // the page count follows the size and tiling settings
    if (LayoutPreviewExists()) UpdateLayoutPreview(LayoutRequest());
  });

  FormCreate();
}

TFrmVelliro::~TFrmVelliro() {
  // A run still going must not outlive the controls it reports to.
  convert_->CancelAndWait();
  // Controls deleted below still report changes; the list and its count line are gone.
  pageControls_->SetLayoutPreviewRefresh(nullptr);
}

void TFrmVelliro::FormCreate() {
  appPath_ = environment_.appPath;
  LabelVer->setText(QStringLiteral("V3.7.0.0"));
  pageControls_->FillSizeList();

  const AppSettings settings = LoadSettingsFile(environment_.settings.readFrom);
  languages_->SetCurrentLanguage(settings.language);
  curPath_ = QString::fromStdString(settings.curPath);
  pageControls_->LoadSettings(settings);

  skin_ = new SkinnedWindow(this, ImageBk, LabelMove);
  // The language menu, then the saved language; applying it paints the skin and ends
  // with the count line.
  if (!languages_->Start()) {
    // No language file to apply: the window keeps its built-in Chinese texts, so it
    // wears the Chinese face.
    ApplySkin(Face::Chinese);
  }

  skin_->AttachShadow();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void TFrmVelliro::FormClose() {
  if (closed_) return;
  closed_ = true;
  convert_->CancelAndWait();
  // The layout preview is a window of its own; it goes with the program.
  if (TFrmPreviewPDF* preview = FrmPreviewPDF()) preview->close();

  AppSettings settings;
  settings.language = languages_->CurrentLanguage();
  settings.curPath = curPath_.toStdString();
  pageControls_->SaveSettings(settings);
  try {
    SaveSettingsFile(environment_.settings.writeTo, settings);
  } catch (const std::exception&) {
    // A read-only place loses this session's changes; nothing to tell the user.
  }
  skin_->DropShadow();
}

void TFrmVelliro::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

bool TFrmVelliro::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == ThumbView || watched == ThumbView->viewport()) && convert_->IsRunning() &&
      AddsPictures(event)) {
    return true;
  }
  if ((watched == LabelLanguage || watched == ImageLanguage) &&
             event->type() == QEvent::MouseButtonRelease) {
    LabelLanguageClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

LayoutPreviewRequest TFrmVelliro::LayoutRequest() const {
  return MakeLayoutPreviewRequest(pageControls_->ReadPageSettings(), *imageList_);
}

void TFrmVelliro::BtnPrevClick() {
  velliro::BtnPrevClick(*this, BtnPrev->text(), LayoutRequest(), languages_->Language());
}

void TFrmVelliro::UpdateListInfo() { velliro::UpdateListInfo(*ThumbView, *listHost_); }

QString TFrmVelliro::Message(const char* key) const {
  return QString::fromStdString(messages_.Text(key));
}

}  // namespace velliro
