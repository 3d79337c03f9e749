/*
 * Shows a dialog of facts about one picture file and frame: path, file size, modification time,
 * format, pixel size and frame counts. Each value sits in a selectable QLabel whose object name is
 * the field key, so Field reads it back by that name. When the pixel size cannot be read, or a
 * known reason is given, unreadable_text with %1 replaced takes its place. ShowEntryProperties
 * opens the dialog without blocking.
 */
#include "imagelist/entry_properties_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <exception>
#include <system_error>

#include "imagelist/utf8_path.h"
#include "imaging/format_table.h"
#include "imaging/picture_reader.h"

namespace velliro {

namespace {

// Field looks up the object name, not the visible label; word wrap keeps long paths inside the
// dialog.
void AddField(QFormLayout* form, const QString& name, const QString& label, const QString& value) {
  auto* text = new QLabel(value);
  text->setObjectName(name);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setWordWrap(true);
  form->addRow(label, text);
}

}  // namespace

EntryPropertiesDialog::EntryPropertiesDialog(const QString& path, int frame, QWidget* parent,
                                             const QString& known_reason,
                                             const QString& unreadable_text)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FrmProperties"));
  const QFileInfo info(path);
  setWindowTitle(info.fileName());
  const QByteArray utf8 = path.toUtf8();
  const auto file =
      PathFromUtf8(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));

  // Each %1 gets the reason with its whitespace collapsed. Example: "Cannot read: %1" and "bad\n
  // header" give "Cannot read: bad header".
  auto unreadable = [&unreadable_text](const QString& reason) {
    QString text = unreadable_text;
    return text.replace(QStringLiteral("%1"), reason.simplified());
  };
  QString pixels = QStringLiteral("?");
  QString frames = QStringLiteral("?");
  // A missing path or a folder gives the system's no-such-file message and leaves frames as "?".
  if (!info.isFile()) {
    pixels = unreadable(QString::fromStdString(
        std::make_error_code(std::errc::no_such_file_or_directory).message()));
  } else {
    try {
      const TPictureSize size = ReadPictureSize(file, frame);
      pixels = QStringLiteral("%1 × %2").arg(size.width).arg(size.height);
    } catch (const std::exception& e) {
      pixels = unreadable(QString::fromUtf8(e.what()));
    }
    // Runs even when reading the size threw.
    frames = QString::number(FrameCount(file));
  }
  // The header may read well while the picture data is damaged.
  if (!known_reason.isEmpty()) pixels = unreadable(known_reason);

  auto* form = new QFormLayout;
  AddField(form, QStringLiteral("Path"), tr("Path:"), QDir::toNativeSeparators(path));
  AddField(form, QStringLiteral("Size"), tr("File size:"),
           info.exists() ? QLocale().formattedDataSize(info.size()) + QStringLiteral(" (") +
                               QLocale().toString(info.size()) + tr(" bytes)")
                         : tr("missing"));
  AddField(
      form, QStringLiteral("Modified"), tr("Modified:"),
      info.exists() ? QLocale().toString(info.lastModified(), QLocale::LongFormat) : QString());
  AddField(form, QStringLiteral("Format"), tr("Format:"),
           QMimeDatabase().mimeTypeForFile(info).comment());
  AddField(form, QStringLiteral("Pixels"), tr("Pixel size:"), pixels);
  // frame counts from zero but is shown from one, so frame 0 reads 1.
  AddField(form, QStringLiteral("Frame"), tr("Frame:"), QString::number(frame + 1));
  AddField(form, QStringLiteral("Frames"), tr("Frames:"), frames);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(420);
}

QString EntryPropertiesDialog::Field(const QString& name) const {
  const auto* label = findChild<QLabel*>(name);
  // Empty when no label has that name.
  return label ? label->text() : QString();
}

EntryPropertiesDialog* ShowEntryProperties(QWidget* parent, const QString& path, int frame,
                                           const QString& known_reason,
                                           const QString& unreadable_text) {
  auto* dialog = new EntryPropertiesDialog(path, frame, parent, known_reason, unreadable_text);
  // The dialog deletes itself when closed, so the returned pointer must not be used after that.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

}  // namespace velliro
