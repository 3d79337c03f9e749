// Answers the window's message boxes and file dialogs without showing them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "widgets/dialog_seam.h"

namespace velliro {

// One message box the window asked for. Entries go into FakeDialogs::messages in the order the
// window showed them.
struct ShownMessage {
  MessageIcon icon;
  QString caption;
  QString text;
};

// Each override records or counts the call and returns the answer field the test set beforehand.
// The parent widget is ignored.
class FakeDialogs : public DialogSeam {
 public:
  std::vector<ShownMessage> messages;
  QString saveAnswer;  // empty: the user cancels
  // Goes up on every AskSaveFileName call, so a test can tell a save that was cancelled from one
  // that was never asked.
  int saveAsked = 0;
  QString saveTitle;
  QString saveFilter;
  QStringList openAnswer;
  int openAsked = 0;
  QString folderAnswer;
  bool yesNoAnswer = true;

  void ShowMessage(QWidget*, MessageIcon icon, const QString& caption,
                   const QString& text) override {
    messages.push_back({icon, caption, text});
  }
  // The question is not recorded, so tests see only its effect through yesNoAnswer.
  bool AskYesNo(QWidget*, const QString&, const QString&) override { return yesNoAnswer; }
  QString AskSaveFileName(QWidget*, const QString& title, const QString& filter,
                          const QString&) override {
    ++saveAsked;
    saveTitle = title;
    saveFilter = filter;
    return saveAnswer;
  }
  QStringList AskOpenFileNames(QWidget*, const QString&, const QString&, const QString&) override {
    ++openAsked;
    return openAnswer;
  }
  QString AskFolder(QWidget*, const QString&, const QString&) override { return folderAnswer; }
};

}  // namespace velliro
