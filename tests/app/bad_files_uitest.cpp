// Damaged settings and language files, and exceptions reaching the event loop: the
// window opens and keeps running with usable choices instead of aborting.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/ui/guarded_application.h"
#include "layout/core/paper_size_table.h"
#include "layout/ui/page_setting_controls.h"
#include "main_window_test_support.h"

using namespace velliro;

namespace {

// Creates any missing folders first. A path that cannot be opened for writing stops the whole test
// run.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(bytes);
}

QByteArray Utf16(const QString& text, bool littleEndian) {
  // The byte order mark for the chosen order comes first.
  QByteArray out = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (QChar c : text) {
    // Each QChar is one UTF-16 code unit, split into its high and low byte and written in the
    // chosen order.
    const char hi = static_cast<char>(c.unicode() >> 8);
    const char lo = static_cast<char>(c.unicode() & 0xFF);
    out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
  }
  return out;
}

// A language whose paper list is shorter than the program's.
void WriteShortLanguage(const QString& folder) {
  // The index names the one language to load, Short.
  Write(folder + "/Languages/Lug.idx", "Short\n");
  // Four paper items and two compression items, fewer than the program's own lists.
  Write(folder + "/Languages/Short.isl",
        "[Messages]\nMS_Custom=Own\nMS_FirstPic=Picture\n[FrmVelliro]\n"
        "ComboBoxSize.Items=A0||A1||Picture||Own\nComboBoxCop.Items=None||RLE\n");
}

class Thrower : public QObject {
 public:
  bool event(QEvent* e) override {
    // A User event throws inside event(), so the exception leaves sendEvent and reaches the
    // application's guard.
    if (e->type() == QEvent::User) throw std::runtime_error("the handler failed");
    return QObject::event(e);
  }
};

}  // namespace

class BadFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseProgramStyle(); }

  void DamagedFilesCountAsMissing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("Options.ini is a folder") << "options-folder";
    QTest::newRow("Options.ini over 1 MiB") << "options-huge";
    QTest::newRow("Lug.idx is a folder") << "index-folder";
    QTest::newRow("language file is a folder") << "language-folder";
  }
  void DamagedFilesCountAsMissing() {
    QFETCH(QString, kind);
    WindowFixture f;
    const QString root = f.folder.path();
    // A folder stands where the file should be.
    if (kind == "options-folder") QVERIFY(QDir(root).mkpath("Options.ini"));
    if (kind == "options-huge") {
      // Valid settings followed by 1 MiB of filler. The size makes the file count as missing, so
      // its Size=13 is ignored and the default 4 is shown.
      f.WriteOptions("[OPTION]\nSize=13\n" + QByteArray(1 << 20, ';'));
    }
    if (kind == "index-folder") QVERIFY(QDir(root).mkpath("Languages/Lug.idx"));
    if (kind == "language-folder") {
      Write(root + "/Languages/Lug.idx", "English\n");
      QVERIFY(QDir(root).mkpath("Languages/English.isl"));
    }
    TFrmVelliro& w = f.Open();
    QCOMPARE(f.Combo("ComboBoxSize")->currentIndex(), 4);  // the defaults
    // The page settings read back from the controls agree with the combo.
    QCOMPARE(w.PageControls().ReadPageSettings().paper_index, 4);
    w.close();
  }

  void Utf16SettingsAreRead_data() {
    QTest::addColumn<bool>("littleEndian");
    QTest::newRow("UTF-16 LE") << true;
    QTest::newRow("UTF-16 BE") << false;
  }
  void Utf16SettingsAreRead() {
    QFETCH(bool, littleEndian);
    WindowFixture f;
    // Both byte orders, with CRLF lines and a path of non-ASCII letters, must decode to the same
    // values.
    f.WriteOptions(Utf16(QStringLiteral("[LANGUAGE]\r\nDefault=English\r\n[OPTION]\r\n"
                                        "CurPath=/home/zoë/照片/\r\nSize=13\r\nWidth=500\r\n"
                                        "Height=700\r\nMargin=1,5\r\n"),
                         littleEndian));
    TFrmVelliro& w = f.Open();
    QCOMPARE(f.Combo("ComboBoxSize")->currentIndex(), 13);
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 500);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 700);
    // Margin=1,5 uses a decimal comma and is read as 1.5.
    QCOMPARE(f.Margin()->Value(), 1.5);
    QCOMPARE(w.CurPath(), QStringLiteral("/home/zoë/照片/"));
  }

  void ShorterListsOfALanguageFallBack_data() {
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("expected");
    // Saved 11 lies past the four-item list and falls back to item 0. Saved 13 (custom) maps to
    // Own at 3, and saved 12 (picture size) maps to Picture at 2.
    QTest::newRow("paper past the list") << 11 << 0;
    QTest::newRow("custom stays custom") << 13 << 3;
    QTest::newRow("picture size stays") << 12 << 2;
  }
  void ShorterListsOfALanguageFallBack() {
    QFETCH(int, saved);
    QFETCH(int, expected);
    WindowFixture f;
    WriteShortLanguage(f.folder.path());
    // Cop=5 lies outside the two-item compression list.
    f.WriteOptions("[LANGUAGE]\nDefault=Short\n[OPTION]\nCop=5\nSize=" + QByteArray::number(saved) +
                   "\n");
    TFrmVelliro& w = f.Open();
    QCOMPARE(w.CurrentLanguage(), QStringLiteral("Short"));
    QCOMPARE(f.Combo("ComboBoxSize")->currentIndex(), expected);
    QCOMPARE(f.Combo("ComboBoxCop")->currentIndex(), 0);  // never "no item"
    const PageSettings s = w.PageControls().ReadPageSettings();
    // Whatever the short list shows, the page settings keep an index that is valid in the
    // program's own paper table.
    QVERIFY(s.paper_index >= 0 && s.paper_index < static_cast<int>(PaperSizeTable.size()));
    // The size list reacts as usual to every item.
    for (int i = 0; i < f.Combo("ComboBoxSize")->count(); ++i) f.Choose("ComboBoxSize", i);
    w.close();
    // Closing writes the options, and the loaded language is kept.
    QVERIFY(f.ReadOptions().contains("Default=Short"));
  }

  void ExceptionsInHandlersAreShownNotFatal() {
    auto* app = qobject_cast<GuardedApplication*>(qApp);
    QVERIFY(app != nullptr);
    QStringList shown;
    app->showFailure = [&shown](const QString& what) { shown << what; };
    Thrower thrower;
    QEvent event(QEvent::User);
    // The throwing handler makes sendEvent return false instead of ending the process.
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    // A slot run by a timer: the way most of the window's handlers are reached.
    QTimer::singleShot(0, &thrower, [] { throw std::out_of_range("Paper index -1"); });
    // QTRY waits until the timer's slot has run through the event loop.
    QTRY_COMPARE(shown.size(), 2);
    QCOMPARE(shown, (QStringList{"the handler failed", "Paper index -1"}));
    QCOMPARE(app->FailureCount(), 2);
    // Reset, so the lambda holding a reference to the local list is not called after this function
    // returns.
    app->showFailure = nullptr;
  }
};

int main(int argc, char** argv) {
  // The application must be a GuardedApplication so the exception check can find it through qApp.
  GuardedApplication app(argc, argv);
  BadFilesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "bad_files_uitest.moc"
