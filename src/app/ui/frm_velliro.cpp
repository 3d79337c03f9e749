#include "app/ui/frm_velliro.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QToolTip>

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
#include "preview/frm_preview.h"
#include "preview/frm_preview_pdf.h"
#include "preview/layout_preview_request.h"
#include "widgets/dialog_seam.h"
#include "widgets/skin_button.h"
#include "widgets/skinned_window.h"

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
  CreateConvertCommand();
  CreateLanguageSwitcher();
  CreateListActions();
  ConnectControls();
  FormCreate();
}

void TFrmVelliro::CreateConvertCommand() {
  ConvertWidgets cw;
  cw.PanelState = PanelState;
  cw.LabelWait = LabelWait;
  cw.ProgressBar1 = ProgressBar1;
  cw.BtnCancelConvert = BtnCancelConvert;
  cw.switched = QList<QWidget*>{BtnOpenFiles, BtnOpenFolder, BtnConvert};
  convert_ = new ConvertCommand(this, cw, *pageControls_, *imageList_, messages_, dialogs_, this);
}

void TFrmVelliro::CreateLanguageSwitcher() {
  languages_ = std::make_unique<LanguageSwitcher>(
      *this, *PopupMenuLanguage, ImageLanguage, messages_,
      FindLanguagesFolder(std::filesystem::path(environment_.appPath.toStdU16String())));
  languages_->paintSkin = [this](bool chinese) {
    ApplySkin(chinese ? Face::Chinese : Face::Other);
  };
  languages_->updateListInfo = [this] {
    UpdateListInfo();
    ShowCompressionHint(false);
  };
}

void TFrmVelliro::CreateListActions() {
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
    ShowPicturePreview(caption, path, frame, languages_->Language(), Message("MS_Unreadable"));
  };
  listHost_ = std::make_unique<WindowListHost>(std::move(parts));
  listActions_ = new ImageListActions(ThumbView, listHost_.get(), this);
}

void TFrmVelliro::ConnectControls() {
  connect(BtnSysMinSize, &QAbstractButton::clicked, this, &TFrmVelliro::BtnSysMinSizeClick);
  connect(BtnSysClose, &QAbstractButton::clicked, this, &TFrmVelliro::BtnSysCloseClick);
  connect(BtnHelp, &QAbstractButton::clicked, this, &TFrmVelliro::BtnHelpClick);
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
  connect(pageControls_, &PageSettingControls::previewRequested, this, &TFrmVelliro::BtnPrevClick);
  connect(pageControls_, &PageSettingControls::settingsChanged, this, [this] {
    UpdateListInfo();  // the page count follows the size and tiling settings
    if (LayoutPreviewExists()) UpdateLayoutPreview(LayoutRequest());
  });
  // Every change of the list, Undo and Redo included: the picture-size fields first,
  // then the layout preview drawn with them.
  const ThumbListModel* list = &ThumbView->Model();
  connect(list, &ThumbListModel::listChanged, pageControls_,
          &PageSettingControls::UpdatePictureSizeFields);
  connect(list, &ThumbListModel::listChanged, this, [this] {
    if (LayoutPreviewExists()) UpdateLayoutPreview(LayoutRequest());
  });
  SetUpKeyboard();
  connect(pageControls_->Widgets().ComboBoxCop, &QComboBox::activated, this,
          [this] { ShowCompressionHint(true); });
}

TFrmVelliro::~TFrmVelliro() {
  // A run still going must not outlive the controls it reports to.
  convert_->CancelAndWait();
  // Controls deleted below still report changes; nothing of this window may answer them.
  QObject::disconnect(pageControls_, nullptr, this, nullptr);
  QObject::disconnect(&ThumbView->Model(), nullptr, this, nullptr);
  QObject::disconnect(&ThumbView->Model(), nullptr, pageControls_, nullptr);
}

void TFrmVelliro::FormCreate() {
  appPath_ = environment_.appPath;
  LabelVer->setText(QStringLiteral("V3.7.0.0"));
  pageControls_->FillSizeList();

  const AppSettings settings = LoadSettingsFile(environment_.settings.readFrom);
  languages_->SetCurrentLanguage(settings.language);
  curPath_ = QString::fromStdString(settings.curPath);
  pageControls_->LoadSettings(settings);
  convert_->SetSaveFolder(QString::fromStdString(settings.savePath));

  skin_ = new SkinnedWindow(this, ImageBk, LabelMove);
  // The language menu, then the saved language; applying it paints the skin and ends
  // with the count line.
  if (!languages_->Start()) {
    // No language file to apply: the window keeps its built-in Chinese texts, so it
    // wears the Chinese face.
    ApplySkin(Face::Chinese);
  }

  ShowCompressionHint(false);
  // Keys such as Ctrl+V and Delete act on the list from the start.
  ThumbView->setFocus(Qt::OtherFocusReason);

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
  settings.savePath = convert_->SaveFolder().toStdString();
  try {
    SaveSettingsFile(environment_.settings.writeTo, settings);
  } catch (const std::exception&) {
    // A read-only place loses this session's changes; nothing to tell the user.
  }
  skin_->DropShadow();
}

void TFrmVelliro::closeEvent(QCloseEvent* event) {
  // A long run is not thrown away by a stray click on the close button.
  if (!closed_ && convert_->IsRunning() &&
      !dialogs_.AskYesNo(this, Message("MS_Info"), Message("MS_StopClose"))) {
    event->ignore();
    return;
  }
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
  } else if (watched == LabelLanguage && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Down) {
      LabelLanguageClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFrmVelliro::SetUpKeyboard() {
  // The header's buttons and the language switch are reached by Tab (not by clicking,
  // which would take the focus away from the list).
  for (QWidget* w : {static_cast<QWidget*>(BtnOpenFiles), static_cast<QWidget*>(BtnOpenFolder),
                     static_cast<QWidget*>(BtnConvert), static_cast<QWidget*>(BtnHelp),
                     static_cast<QWidget*>(LabelLanguage)}) {
    w->setFocusPolicy(Qt::TabFocus);
  }
  const QList<QWidget*> order{BtnOpenFiles, BtnOpenFolder, BtnConvert,
                              BtnHelp,      LabelLanguage, ThumbView,
                              BtnAscend,    BtnDescend,    pageControls_->Widgets().ComboBoxSize};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  const std::pair<QKeySequence, QAbstractButton*> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_O), BtnOpenFiles},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), BtnOpenFolder},
      {QKeySequence(Qt::CTRL | Qt::Key_S), BtnConvert},
      {QKeySequence(Qt::CTRL | Qt::Key_Return), BtnConvert},
      {QKeySequence(Qt::CTRL | Qt::Key_Enter), BtnConvert},
      {QKeySequence(Qt::Key_F1), BtnHelp}};
  for (const auto& [sequence, button] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setObjectName(QStringLiteral("Shortcut") + button->objectName());
    // A disabled button (during a run) ignores its keys as it ignores clicks.
    connect(shortcut, &QShortcut::activated, button, [b = button] {
      if (b->isEnabled()) b->click();
    });
  }
}

void TFrmVelliro::ShowCompressionHint(bool popUp) {
  // The fax and run-length codes suit black-and-white pictures only; others are then
  // stored uncompressed, many times larger than as JPEG.
  const Compression code = pageControls_->ReadPageSettings().compression;
  const bool bilevelOnly =
      code == Compression::RunLength || code == Compression::G4 || code == Compression::G3TwoD;
  const QString hint = bilevelOnly ? Message("MS_Uncompressed") : QString();
  QComboBox* list = pageControls_->Widgets().ComboBoxCop;
  list->setToolTip(hint);
  if (popUp && bilevelOnly) {
    QToolTip::showText(list->mapToGlobal(QPoint(0, list->height())), hint, list);
  }
}

LayoutPreviewRequest TFrmVelliro::LayoutRequest() const {
  return MakeLayoutPreviewRequest(pageControls_->ReadPageSettings(), *imageList_);
}

void TFrmVelliro::BtnPrevClick() {
  velliro::BtnPrevClick(*this, pageControls_->PreviewCaption(), LayoutRequest(),
                        languages_->Language());
}

void TFrmVelliro::UpdateListInfo() { velliro::UpdateListInfo(*ThumbView, *listHost_); }

QString TFrmVelliro::Message(const char* key) const {
  return QString::fromStdString(messages_.Text(key));
}

}  // namespace velliro
