// Our own properties window for the file of one list entry (there is no shell
// properties sheet to call on every platform).
#pragma once

#include <QDialog>
#include <QString>

namespace velliro {

class EntryPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  EntryPropertiesDialog(const QString& path, int frame, QWidget* parent = nullptr);

  // The text shown for a field, by its name ("Path", "Size", "Modified", "Format",
  // "Pixels", "Frame", "Frames").
  QString Field(const QString& name) const;
};

// Opens the window without waiting for it; it deletes itself when closed.
EntryPropertiesDialog* ShowEntryProperties(QWidget* parent, const QString& path, int frame);

}  // namespace velliro
