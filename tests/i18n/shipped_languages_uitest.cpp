// The language files shipped in resources/Languages: every language lists the same texts,
// its flag is usable, and every preview window entry reaches a real control.
#include <QImage>
#include <QTest>
#include <filesystem>
#include <map>
#include <set>

#include "common/ini_file.h"
#include "i18n/core/language_index.h"
#include "i18n/core/message_texts.h"
#include "i18n/ui/apply_language_file.h"
#include "preview/frm_preview.h"
#include "preview/frm_preview_pdf.h"

using namespace velliro;

namespace {

// The same shipped language folder that the main-window test uses, read in place.
const std::filesystem::path kFolder =
    std::filesystem::path(VELLIRO_TEST_DATA).parent_path().parent_path() / "resources" /
    "Languages";

// The sections every language must share, key for key, with English.
const char* const kSections[] = {"Messages", "FrmVelliro", "FrmPreview", "FrmPreviewPDF"};

// Collects the key names of a section into a sorted set, so the order of entries in a file does
// not affect the comparison.
std::set<std::string> Keys(const IniFile& file, const char* section) {
  std::set<std::string> keys;
  for (const auto& [key, value] : file.Entries(section)) keys.insert(key);
  return keys;
}

}  // namespace

class ShippedLanguagesTest : public QObject {
  Q_OBJECT

 private slots:
  void everyLanguageIsListedWithItsFlag() {
    // No reserved menu names are passed, so only the index and the .isl files decide the list. The
    // order is the order of the index.
    const std::vector<std::string> names = ListLanguages(kFolder, {});
    QCOMPARE(names, (std::vector<std::string>{"English", "Chinese", "German", "French"}));
    for (const std::string& name : names) {
      const QImage flag(QString::fromStdString((kFolder / (name + ".bmp")).string()));
      // The flag BMP beside each .isl must load at 18 x 13.
      QVERIFY2(flag.size() == QSize(18, 13), name.c_str());
    }
  }

  // The English [Messages] keys must equal the built-in message keys exactly. Every listed
  // language must have the same keys as English in all four sections, and no empty values.
  void everyLanguageHasEveryText() {
    const IniFile english = IniFile::Load(kFolder / "English.isl");
    std::set<std::string> messageKeys;
    for (const MessageDefault& d : kMessageDefaults) messageKeys.insert(std::string(d.key));
    QCOMPARE(Keys(english, "Messages"), messageKeys);
    for (const std::string& name : ListLanguages(kFolder, {})) {
      const IniFile file = IniFile::Load(kFolder / (name + ".isl"));
      for (const char* section : kSections) {
        const std::string where = name + " [" + section + "]";
        QVERIFY2(Keys(file, section) == Keys(english, section), where.c_str());
        for (const auto& [key, value] : file.Entries(section)) {
          QVERIFY2(!value.empty(), (where + " " + key).c_str());
        }
      }
    }
  }

  // Every entry in the sections named after the two preview windows, in every language, must find
  // its control and be applied. The languages are applied one after another to the same two
  // windows.
  void previewEntriesReachTheirControls() {
    TFrmPreview picture;
    TFrmPreviewPDF layout;
    for (const std::string& name : ListLanguages(kFolder, {})) {
      const IniFile file = IniFile::Load(kFolder / (name + ".isl"));
      for (QWidget* window : {static_cast<QWidget*>(&picture), static_cast<QWidget*>(&layout)}) {
        // The section name is the window's object name, so each window reads only its own section.
        for (const auto& [key, value] : file.Entries(window->objectName().toStdString())) {
          const PropertyKey k = ParsePropertyKey(key);
          QObject* component = FindWindowComponent(*window, QString::fromStdString(k.component));
          const SetPropertyResult result = SetPropertyFromText(
              component, QString::fromStdString(k.property), QString::fromStdString(value));
          QVERIFY2(result == SetPropertyResult::Applied, (name + " " + key).c_str());
        }
      }
    }
  }
};

QTEST_MAIN(ShippedLanguagesTest)
#include "shipped_languages_uitest.moc"
