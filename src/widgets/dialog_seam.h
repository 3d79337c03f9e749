// Message boxes and file dialogs go through this interface, so tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velliro {

enum class MessageIcon { None, Information, Error, Warning };

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;

  virtual void ShowMessage(QWidget* parent, MessageIcon icon, const QString& caption,
                           const QString& text) = 0;
  // True for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
  // A message with a scrollable list under its text (when details is not empty) and
  // extra buttons beside OK. The index of the extra button pressed, or -1 for OK.
  virtual int ShowReport(QWidget* parent, MessageIcon icon, const QString& caption,
                         const QString& text, const QString& details, const QStringList& buttons);
  // Opens a file or folder with the desktop's handler for it.
  virtual void OpenWithDesktop(const QString& path);
  // An empty name when the user cancels. The dialog asks before replacing a file; it
  // starts at suggested (a folder, or a folder and file name) when one is given.
  virtual QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& defaultSuffix,
                                  const QString& suggested = QString()) = 0;
  // Several existing files, or none when the user cancels.
  virtual QStringList AskOpenFileNames(QWidget* parent, const QString& title, const QString& folder,
                                       const QString& filter) = 0;
  // An empty name when the user cancels.
  virtual QString AskFolder(QWidget* parent, const QString& title, const QString& folder) = 0;
};

// The real dialogs.
class QtDialogSeam : public DialogSeam {
 public:
  void ShowMessage(QWidget* parent, MessageIcon icon, const QString& caption,
                   const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override;
  int ShowReport(QWidget* parent, MessageIcon icon, const QString& caption, const QString& text,
                 const QString& details, const QStringList& buttons) override;
  QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                          const QString& defaultSuffix, const QString& suggested) override;
  QStringList AskOpenFileNames(QWidget* parent, const QString& title, const QString& folder,
                               const QString& filter) override;
  QString AskFolder(QWidget* parent, const QString& title, const QString& folder) override;
};

}  // namespace velliro
