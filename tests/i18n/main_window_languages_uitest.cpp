// Switching the real main window between the shipped languages at run time: every text
// the language file names, the message texts and the count line follow the switch.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/fake_dialogs.h"
#include "app/ui/app_environment.h"
#include "app/ui/frm_velliro.h"
#include "common/ini_file.h"
#include "common/replace_all.h"
#include "i18n/core/language_file.h"
#include "i18n/core/message_texts.h"
#include "i18n/ui/apply_language_file.h"
#include "i18n/ui/language_switcher.h"

using namespace velliro;

namespace {

// The shipped language folder, found two levels above the test data folder. The files are read
// from here directly and also copied into a temporary folder for the window.
const QString kShipped =
    QString::fromStdString((std::filesystem::path(VELLIRO_TEST_DATA).parent_path().parent_path() /
                            "resources" / "Languages")
                               .string());

// What a control shows for a property of the language files.
QString Shown(QObject* component, const QString& property) {
  // The property name is compared in lower case. Hint maps to the tooltip, Items to the combo
  // texts joined with "||", and anything else to the text of an action, label or button. Failing
  // those, it falls back to windowTitle, which covers the window's own Caption.
  const QString p = property.toLower();
  if (p == "hint") {
    if (auto* a = qobject_cast<QAction*>(component)) return a->toolTip();
    return qobject_cast<QWidget*>(component)->toolTip();
  }
  if (p == "items") {
    auto* combo = qobject_cast<QComboBox*>(component);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items.join("||");
  }
  if (auto* a = qobject_cast<QAction*>(component)) return a->text();
  if (auto* l = qobject_cast<QLabel*>(component)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(component)) return b->text();
  return qobject_cast<QWidget*>(component)->windowTitle();
}

// Only the exact property name "Items" is split and rejoined. This normalises the file value the
// way the combo shows it, so "A||B||" becomes "A||B".
QString Expected(const std::string& property, const std::string& value) {
  if (property != "Items") return QString::fromStdString(value);
  QStringList pieces;
  for (const std::string& piece : SplitText(value)) pieces << QString::fromStdString(piece);
  return pieces.join("||");
}

// Checks that every entry of the FrmVelliro section reaches a control showing the expected text.
// It then checks that each message text equals the language's [Messages] value, and that the count
// line starts with MS_Total for an empty list.
void CheckShowsLanguage(TFrmVelliro& window, const QString& name) {
  const std::filesystem::path file = (kShipped + "/" + name + ".isl").toStdString();
  QCOMPARE(window.Languages().CurrentLanguage(), name.toStdString());
  for (const LanguageEntry& e : ReadWindowSection(file, "FrmVelliro")) {
    const QString where =
        name + ": " + QString::fromStdString(e.key.component + "." + e.key.property);
    QObject* component = FindWindowComponent(window, QString::fromStdString(e.key.component));
    QVERIFY2(component != nullptr, qPrintable(where));
    QVERIFY2(Shown(component, QString::fromStdString(e.key.property)) ==
                 Expected(e.key.property, e.value),
             qPrintable(where));
  }
  const IniFile ini = IniFile::Load(file);
  for (const MessageDefault& d : kMessageDefaults) {
    QCOMPARE(window.Messages().Text(d.key), ini.Value("Messages", d.key).value());
  }
  // The list is empty here, so %1 becomes 0. For example, "The list holds %1 pictures," becomes
  // "The list holds 0 pictures,".
  const std::string total = ReplaceAll(window.Messages().Text("MS_Total"), "%1", "0");
  QVERIFY(window.findChild<QLabel*>("LabelInfo")->text().startsWith(QString::fromStdString(total)));
}

}  // namespace

class MainWindowLanguagesTest : public QObject {
  Q_OBJECT

 private slots:
  // The shipped files are copied into a temporary Languages folder, and the window is started in
  // that folder. It then switches English to Chinese to German to English, checking texts, menu
  // marks and Qt's own translations along the way.
  void englishChineseEnglish() {
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath("Languages"));
    for (const QString& f : QDir(kShipped).entryList(QDir::Files)) {
      QVERIFY(QFile::copy(kShipped + "/" + f, folder.filePath("Languages/" + f)));
    }
    FakeDialogs dialogs;
    TFrmVelliro window(AppEnvironment::InFolder(folder.path()), dialogs);
    window.show();
    QMenu* menu = window.findChild<QMenu*>("PopupMenuLanguage");
    // The items show each language's own name (中文, Français), while their object names use the
    // index names, as in PM_Chinese and PM_German.
    QCOMPARE(menu->actions().size(), 4);
    // Each language under its own name, the current one marked.
    const auto names = [menu] {
      QStringList texts;
      // A trailing "*" marks the checked item, so one list comparison covers both the texts and
      // the mark.
      for (QAction* a : menu->actions()) texts << a->text() + (a->isChecked() ? "*" : "");
      return texts;
    };
    QCOMPARE(names(), (QStringList{"English*", QStringLiteral("中文"), "Deutsch",
                                   QStringLiteral("Français")}));

    CheckShowsLanguage(window, "English");  // the saved language of a first start
    QDir().mkpath(QStringLiteral(VELLIRO_BINARY_DIR "/screenshots"));
    window.Snapshot().save(
        QStringLiteral(VELLIRO_BINARY_DIR "/screenshots/main_window_english.png"));

    window.findChild<QAction*>("PM_Chinese")->trigger();
    CheckShowsLanguage(window, "Chinese");
    QCOMPARE(names(), (QStringList{"English", QStringLiteral("中文*"), "Deutsch",
                                   QStringLiteral("Français")}));
    // Triggering a checkable action toggles it, yet the current language is expected to stay
    // checked.
    window.findChild<QAction*>("PM_Chinese")->trigger();  // again: the mark stays
    QVERIFY(window.findChild<QAction*>("PM_Chinese")->isChecked());
    // Qt's own buttons and dialogs speak the language too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    window.findChild<QAction*>("PM_German")->trigger();
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    window.Snapshot().save(
        QStringLiteral(VELLIRO_BINARY_DIR "/screenshots/main_window_chinese.png"));

    window.findChild<QAction*>("PM_English")->trigger();
    CheckShowsLanguage(window, "English");
    // Back in English, the Qt translation returns the untranslated source text.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    window.close();
    QVERIFY(folder.isValid());
  }
};

QTEST_MAIN(MainWindowLanguagesTest)
#include "main_window_languages_uitest.moc"
