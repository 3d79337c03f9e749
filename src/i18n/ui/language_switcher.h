// Switching the main window to a language at run time.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "i18n/ui/ui_language.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace velliro {

class MessageTexts;

class LanguageSwitcher {
 public:
  // window: the main window, whose controls are found by object name (missing ones are
  // skipped); menu: its language menu; flag: the picture that shows the language in use.
  LanguageSwitcher(QWidget& window, QMenu& menu, QLabel* flag, MessageTexts& messages,
                   std::filesystem::path folder);

  // Repaints the window face for the language (true for Chinese).
  std::function<void(bool chinese)> paintSkin;
  // Rewrites the count line under the list.
  std::function<void()> updateListInfo;

  const std::string& CurrentLanguage() const { return current_; }
  void SetCurrentLanguage(std::string name) { current_ = std::move(name); }
  UiLanguage Language() const { return {current_, folder_}; }

  // Start-up: builds the menu, applies the current language when it has an item, then
  // updates the count line. Returns whether a language was applied.
  bool Start();

  void BuildLanguageMenu();
  QAction* FindLanguageItem(const std::string& name) const;
  // Applies the item's language unless it is the one in use.
  void LanguageItemClick(QAction* item);
  void ApplyLanguage(const std::string& name, int flagIndex);
  void ShowLanguageFlag(int flagIndex);

 private:
  QWidget& window_;
  QMenu& menu_;
  QLabel* flag_;
  MessageTexts& messages_;
  std::filesystem::path folder_;
  std::string current_ = "English";
};

}  // namespace velliro
