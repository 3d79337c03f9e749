// Our own properties window for the file of one list entry (there is no shell
// properties sheet to call on every platform).
#pragma once

#include <QDialog>
#include <QString>

namespace velliro {

class EntryPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  // known_reason: why the picture is known to be unreadable (a conversion or the
  // thumbnail found it so), else empty. unreadable_text has "%1" for the reason.
  EntryPropertiesDialog(const QString& path, int frame, QWidget* parent = nullptr,
                        const QString& known_reason = QString(),
                        const QString& unreadable_text = QStringLiteral("cannot be read: %1"));

  // The text shown for a field, by its name ("Path", "Size", "Modified", "Format",
  // "Pixels", "Frame", "Frames").
  QString Field(const QString& name) const;
};

// Opens the window without waiting for it; it deletes itself when closed.
EntryPropertiesDialog* ShowEntryProperties(
    QWidget* parent, const QString& path, int frame, const QString& known_reason = QString(),
    const QString& unreadable_text = QStringLiteral("cannot be read: %1"));

}  // namespace velliro
