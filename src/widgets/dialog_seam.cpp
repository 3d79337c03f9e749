#include "widgets/dialog_seam.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace velliro {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QStyle::StandardPixmap StyleIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QStyle::SP_MessageBoxCritical;
    case MessageIcon::Warning:
      return QStyle::SP_MessageBoxWarning;
    default:
      return QStyle::SP_MessageBoxInformation;
  }
}

}  // namespace

int DialogSeam::ShowReport(QWidget* parent, MessageIcon icon, const QString& caption,
                           const QString& text, const QString& details, const QStringList&) {
  ShowMessage(parent, icon, caption,
              details.isEmpty() ? text : text + QStringLiteral("\n\n") + details);
  return -1;
}

void DialogSeam::OpenWithDesktop(const QString& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDialogSeam::ShowMessage(QWidget* parent, MessageIcon icon, const QString& caption,
                               const QString& text) {
  QMessageBox box(parent);
  box.setIcon(BoxIcon(icon));
  box.setWindowTitle(caption);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

int QtDialogSeam::ShowReport(QWidget* parent, MessageIcon icon, const QString& caption,
                             const QString& text, const QString& details,
                             const QStringList& buttons) {
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  dialog.setMinimumWidth(400);
  auto* layout = new QVBoxLayout(&dialog);
  auto* top = new QHBoxLayout;
  if (icon != MessageIcon::None) {
    auto* picture = new QLabel;
    const int side = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    picture->setPixmap(dialog.style()->standardIcon(StyleIcon(icon)).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
  }
  auto* message = new QLabel(text);
  message->setWordWrap(true);
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  top->addWidget(message, 1);
  layout->addLayout(top);
  if (!details.isEmpty()) {
    // A long list scrolls instead of growing the box past the screen.
    auto* list = new QPlainTextEdit(details);
    list->setObjectName(QStringLiteral("ReportDetails"));
    list->setReadOnly(true);
    list->setMinimumSize(560, 160);
    layout->addWidget(list, 1);
  }
  auto* box = new QDialogButtonBox;
  int chosen = -1;
  for (int i = 0; i < buttons.size(); ++i) {
    QPushButton* b = box->addButton(buttons[i], QDialogButtonBox::ActionRole);
    QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &chosen, i] {
      chosen = i;
      dialog.accept();
    });
  }
  QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(box);
  dialog.exec();
  return chosen;
}

bool QtDialogSeam::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

QString QtDialogSeam::AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& defaultSuffix, const QString& suggested) {
  QFileDialog dialog(parent, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  if (!suggested.isEmpty()) {
    const QFileInfo info(suggested);
    if (info.isDir()) {
      dialog.setDirectory(suggested);
    } else {
      if (info.dir().exists()) dialog.setDirectory(info.absolutePath());
      dialog.selectFile(info.fileName());
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QStringList QtDialogSeam::AskOpenFileNames(QWidget* parent, const QString& title,
                                           const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString QtDialogSeam::AskFolder(QWidget* parent, const QString& title, const QString& folder) {
  return QFileDialog::getExistingDirectory(parent, title, folder);
}

}  // namespace velliro
