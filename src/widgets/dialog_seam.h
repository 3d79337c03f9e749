// Message boxes and file dialogs go through this interface, so tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace velliro {

enum class MessageIcon { None, Information, Error };

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;

  virtual void ShowMessage(QWidget* parent, MessageIcon icon, const QString& caption,
                           const QString& text) = 0;
  // True for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
  // An empty name when the user cancels. The dialog asks before replacing a file.
  virtual QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& defaultSuffix) = 0;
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
  QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                          const QString& defaultSuffix) override;
  QStringList AskOpenFileNames(QWidget* parent, const QString& title, const QString& folder,
                               const QString& filter) override;
  QString AskFolder(QWidget* parent, const QString& title, const QString& folder) override;
};

}  // namespace velliro
