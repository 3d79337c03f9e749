/*
 * Switches the main window to a language at run time. Start builds the menu from the folder and
 * applies current_ when the menu holds an item of that name. A menu click goes through
 * LanguageItemClick to ApplyLanguage, unless it names the language already in use. ApplyLanguage
 * first saves the list selections, then loads the message texts and the window's language file,
 * marks the menu and swaps Qt's own translation. After that it puts the selections back, sets the
 * fonts, fits the texts and moves the sort buttons.
 */
#include "i18n/ui/language_switcher.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QTranslator>
#include <QWidget>
#include <utility>

#include "common/ini_file.h"
#include "i18n/core/message_texts.h"
#include "i18n/ui/apply_language_file.h"
#include "i18n/ui/fit_texts.h"
#include "i18n/ui/language_menu.h"
#include "i18n/ui/tahoma_font.h"

namespace velliro {
namespace {

// Finds a control by object name and casts it. The result is nullptr when the control is missing
// or of another class, so every caller checks it before use.
template <typename T>
T* Control(QWidget& window, const char* name) {
  return qobject_cast<T*>(FindWindowComponent(window, QString::fromLatin1(name)));
}

// Takes only the family of face and the given point size, keeping the widget's other font
// attributes such as bold.
void SetFontFace(QWidget* w, const QFont& face, int pointSize) {
  if (w == nullptr) return;
  QFont f = w->font();
  f.setFamily(face.family());
  f.setPointSize(pointSize);
  w->setFont(f);
}

void SetBold(QWidget* w, bool bold) {
  if (w == nullptr) return;
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

// Qt's own texts (file dialogs, Yes and No) in the language of the file, from the
// translations the system carries for Qt; none for English or an unknown locale.
void UseQtTranslation(const std::filesystem::path& file) {
  // The one translator this function installed. It is removed and deleted before each load, so
  // repeated switches never stack translators, and a file without a Locale value leaves none
  // installed.
  static QTranslator* installed = nullptr;
  if (installed != nullptr) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  const std::string locale = IniFile::Load(file).Value("Language", "Locale").value_or("");
  if (locale.empty()) return;
  auto* translator = new QTranslator;
  // Looks for the qtbase files of the locale in Qt's translations folder. When none loads, the
  // translator is discarded and installed stays null.
  if (translator->load(QLocale(QString::fromStdString(locale)), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    installed = translator;
  } else {
    delete translator;
  }
}

}  // namespace

LanguageSwitcher::LanguageSwitcher(QWidget& window, QMenu& menu, QLabel* flag,
                                   MessageTexts& messages, std::filesystem::path folder)
    : window_(window), menu_(menu), flag_(flag), messages_(messages), folder_(std::move(folder)) {}

bool LanguageSwitcher::Start() {
  BuildLanguageMenu();
  QAction* item = FindLanguageItem(current_);
  if (item != nullptr) ApplyLanguage(current_, LanguageItemTag(*item));
  if (updateListInfo) updateListInfo();
  return item != nullptr;
}

void LanguageSwitcher::BuildLanguageMenu() {
  velliro::BuildLanguageMenu(menu_, folder_, [this](QAction* item) { LanguageItemClick(item); });
}

QAction* LanguageSwitcher::FindLanguageItem(const std::string& name) const {
  return velliro::FindLanguageItem(menu_, name);
}

void LanguageSwitcher::LanguageItemClick(QAction* item) {
  if (item == nullptr) return;
  const std::string name = LanguageItemName(*item);
  // Triggering a checked checkable action has already unchecked it, hence the check mark is set
  // again here.
  if (name == current_) {
    item->setChecked(true);  // a click on the current one does not take its mark away
    return;
  }
  ApplyLanguage(name, LanguageItemTag(*item));
  if (updateListInfo) updateListInfo();
}

// The order matters: selections are read before ApplyLanguageFile can replace list items, and
// texts are fitted only after every font change below.
void LanguageSwitcher::ApplyLanguage(const std::string& name, int flagIndex) {
  current_ = name;
  const std::filesystem::path file = LanguageFilePath(folder_, name);

  // Replacing a list's items loses its selection; the user's choices must survive.
  QComboBox* pos = Control<QComboBox>(window_, "ComboBoxPos");
  QComboBox* size = Control<QComboBox>(window_, "ComboBoxSize");
  QComboBox* merge = Control<QComboBox>(window_, "ComboBoxMerge");
  QComboBox* cop = Control<QComboBox>(window_, "ComboBoxCop");
  // -1 stands for a missing list or no selection.
  const int posIndex = pos != nullptr ? pos->currentIndex() : -1;
  const int sizeIndex = size != nullptr ? size->currentIndex() : -1;
  const int mergeIndex = merge != nullptr ? merge->currentIndex() : -1;
  const int copIndex = cop != nullptr ? cop->currentIndex() : -1;
  // The old paper count lets the two special items at the end be found again after the list
  // changes length.
  const int sizeCount = size != nullptr ? size->count() : 0;

  messages_.LoadMessages(file);
  ApplyLanguageFile(window_, file);
  ShowLanguageFlag(flagIndex);
  // Only items with this name keep a check mark; the one marked before loses it.
  for (QAction* item : menu_.actions()) item->setChecked(LanguageItemName(*item) == name);
  UseQtTranslation(file);

  auto text = [this](const char* key) { return QString::fromStdString(messages_.Text(key)); };
  // The last two paper items always get the message texts, overwriting what the language file gave
  // them.
  if (size != nullptr && size->count() >= 2) {
    const QSignalBlocker quiet(size);
    size->setItemText(size->count() - 1, text("MS_Custom"));
    size->setItemText(size->count() - 2, text("MS_FirstPic"));
  }
  // The two special paper items are told by their place from the end, so they keep
  // their meaning when a language lists another number of papers.
  int sizeKept = sizeIndex;
  // Example: with 12 papers before (10 and 11 special) and 9 now, choice 11 becomes 8 and 10
  // becomes 7. An ordinary choice of 8 would land on a special slot and falls back to 0, while 3
  // stays 3.
  if (size != nullptr && sizeCount >= 2 && size->count() >= 2) {
    if (sizeIndex == sizeCount - 1) sizeKept = size->count() - 1;
    if (sizeIndex == sizeCount - 2) sizeKept = size->count() - 2;
    if (sizeIndex < sizeCount - 2 && sizeIndex >= size->count() - 2) sizeKept = 0;
  }
  // Merge is handled on its own below, because an empty merge list still needs an item.
  const std::pair<QComboBox*, int> kept[] = {{pos, posIndex}, {size, sizeKept}, {cop, copIndex}};
  for (const auto& [combo, index] : kept) {
    if (combo == nullptr) continue;
    const QSignalBlocker quiet(combo);
    // A list shorter than the choice falls back to its first item, never to none.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index
                           : combo->count() > 0                 ? 0
                                                                : -1);
  }
  if (merge != nullptr) {
    const QSignalBlocker quiet(merge);
    // An empty merge list gets a single None item, so index 0 always exists.
    if (merge->count() == 0) merge->addItem(QStringLiteral("None"));
    merge->setCurrentIndex(mergeIndex >= 0 && mergeIndex < merge->count() ? mergeIndex : 0);
  }

  // Tahoma 8 built on the window's current font; the buttons and info label below take its face at
  // 8 points, and the version label takes it at 7.
  const QFont windowFont = TahomaFont(window_.font(), 8);
  window_.setFont(windowFont);

  // The name must equal "Chinese" exactly. LabelImage and LabelPDF are bold in every other
  // language, and paintSkin is told which case applies.
  const bool chinese = name == "Chinese";
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Velliro"));
  SetBold(Control<QWidget>(window_, "LabelImage"), !chinese);
  SetBold(Control<QWidget>(window_, "LabelPDF"), !chinese);
  if (paintSkin) paintSkin(chinese);

  for (const char* n : {"BtnOpenFiles", "BtnOpenFolder", "BtnConvert", "BtnHelp", "LabelInfo"}) {
    SetFontFace(Control<QWidget>(window_, n), windowFont, 8);
  }
  SetFontFace(Control<QWidget>(window_, "LabelVer"), windowFont, 7);

  // The open dialog gets both its title and the window font; the save dialog gets only its title.
  if (auto* open = Control<QFileDialog>(window_, "OpenPictureDialog1")) {
    open->setWindowTitle(text("MS_SelImage"));
    open->setFont(windowFont);
  }
  if (auto* save = Control<QFileDialog>(window_, "SaveDialog1"))
    save->setWindowTitle(text("MS_SaveAs"));

  // Runs after every font above is set, since fitting measures each text with its control's font.
  FitTextsToControls(window_);

  // The sort buttons follow the heading, whose width changes with its text.
  QWidget* heading = Control<QWidget>(window_, "LabelImage");
  QWidget* ascend = Control<QWidget>(window_, "BtnAscend");
  QWidget* descend = Control<QWidget>(window_, "BtnDescend");
  if (heading != nullptr && ascend != nullptr) {
    // Places ascend 13 pixels past the heading's natural text width rather than its geometry
    // width, and descend 26 pixels right of ascend. Example: a heading at x 10 with a 90-pixel
    // hint puts ascend at 113 and descend at 139.
    ascend->move(heading->x() + heading->sizeHint().width() + 13, ascend->y());
    if (descend != nullptr) descend->move(ascend->x() + 26, descend->y());
  }
}

void LanguageSwitcher::ShowLanguageFlag(int flagIndex) {
  // Does nothing when no flag label was given.
  if (flag_ != nullptr) velliro::ShowLanguageFlag(*flag_, menu_, flagIndex);
}

}  // namespace velliro
