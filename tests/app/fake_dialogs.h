// Answers the window's message boxes and file dialogs without showing them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "widgets/dialog_seam.h"

namespace velliro {

struct ShownMessage {
  MessageIcon icon;
  QString caption;
  QString text;
  QString details = {};      // the scrollable list of a report
  QStringList buttons = {};  // a report's buttons besides OK
};

class FakeDialogs : public DialogSeam {
 public:
  std::vector<ShownMessage> messages;
  QString saveAnswer;  // empty: the user cancels
  int saveAsked = 0;
  QString saveTitle;
  QString saveFilter;
  QString saveSuggested;
  int reportAnswer = -1;  // the report button pressed; -1 for OK
  QStringList opened;     // paths handed to the desktop
  int yesNoAsked = 0;
  QString yesNoText;
  QStringList openAnswer;
  int openAsked = 0;
  QString folderAnswer;
  bool yesNoAnswer = true;

  void ShowMessage(QWidget*, MessageIcon icon, const QString& caption,
                   const QString& text) override {
    messages.push_back({icon, caption, text});
  }
  int ShowReport(QWidget*, MessageIcon icon, const QString& caption, const QString& text,
                 const QString& details, const QStringList& buttons) override {
    messages.push_back({icon, caption, text, details, buttons});
    return reportAnswer;
  }
  void OpenWithDesktop(const QString& path) override { opened << path; }
  bool AskYesNo(QWidget*, const QString&, const QString& text) override {
    ++yesNoAsked;
    yesNoText = text;
    return yesNoAnswer;
  }
  QString AskSaveFileName(QWidget*, const QString& title, const QString& filter, const QString&,
                          const QString& suggested) override {
    ++saveAsked;
    saveTitle = title;
    saveFilter = filter;
    saveSuggested = suggested;
    return saveAnswer;
  }
  QStringList AskOpenFileNames(QWidget*, const QString&, const QString&, const QString&) override {
    ++openAsked;
    return openAnswer;
  }
  int folderAsked = 0;
  QString AskFolder(QWidget*, const QString&, const QString&) override {
    ++folderAsked;
    return folderAnswer;
  }
};

}  // namespace velliro
