// The manual installed with the program: which page Help opens, and that every shipped
// language has a page that names each control of the window.
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUrl>

#include "app/ui/help_page.h"
#include "main_window_test_support.h"

using namespace velliro;

namespace {

// The source tree, two levels above the test data folder.
const QString kSource = QDir::cleanPath(QStringLiteral(VELLIRO_TEST_DATA "/../.."));

void Touch(const QString& path) {
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
}

// The captions and hints of the main window in a language file.
QStringList WindowTexts(const QString& languageFile) {
  QFile f(languageFile);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList texts;
  bool inWindow = false;
  for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1Char('['))) inWindow = line == QLatin1String("[FrmVelliro]");
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!inWindow || equals < 0) continue;
    const QString key = line.left(equals);
    if (!key.endsWith(QLatin1String(".Caption")) && !key.endsWith(QLatin1String(".Hint"))) continue;
    QString text = line.mid(equals + 1).trimmed();
    text.remove(QLatin1Char('"'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text = text.left(text.size() - 1).trimmed();
    texts << text;
  }
  return texts;
}

}  // namespace

class HelpManualTest : public QObject {
  Q_OBJECT

 public slots:
  void Opened(const QUrl& url) { opened << url; }

 private slots:
  void PageOfTheLanguageElseEnglishElseTheWeb() {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin/"));
    QVERIFY(QDir().mkpath(bin));
    QCOMPARE(HelpManualFile(bin, QStringLiteral("German")), QString());
    QCOMPARE(HelpPageFor(bin, QStringLiteral("German")), HelpAddress(QStringLiteral("German")));
    QCOMPARE(HelpPageFor(bin, QStringLiteral("Chinese")), QStringLiteral("https://velliro.app/help/zh/"));

    const QString installed = prefix.filePath(QStringLiteral("share/velliro/help/"));
    Touch(installed + QStringLiteral("en/index.html"));
    Touch(installed + QStringLiteral("de/index.html"));
    QCOMPARE(HelpPageFor(bin, QStringLiteral("German")), installed + QStringLiteral("de/index.html"));
    QCOMPARE(HelpPageFor(bin, QStringLiteral("english")), installed + QStringLiteral("en/index.html"));
    // No Chinese manual, and a language added by the user: the English one.
    QCOMPARE(HelpPageFor(bin, QStringLiteral("Chinese")), installed + QStringLiteral("en/index.html"));
    QCOMPARE(HelpPageFor(bin, QStringLiteral("Klingon")), installed + QStringLiteral("en/index.html"));

    // A manual beside the program (the build tree, a portable copy) comes first.
    Touch(bin + QStringLiteral("help/de/index.html"));
    QCOMPARE(HelpPageFor(bin, QStringLiteral("German")), bin + QStringLiteral("help/de/index.html"));
  }

  void HelpButtonOpensTheManualOfTheWindowsLanguage() {
    WindowFixture f;
    QDir source(kSource);
    // The program's folder with the shipped languages and manuals beside it.
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("de")}) {
      const QString target = QDir(f.folder.path()).filePath(QStringLiteral("help/") + code + QStringLiteral("/index.html"));
      QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
      QVERIFY(QFile::copy(source.filePath(QStringLiteral("resources/help/") + code + QStringLiteral("/index.html")), target));
    }
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Opened");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Opened");
    f.Open();
    f.window->BtnHelpClick();
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].isLocalFile());
    QVERIFY(opened[0].toLocalFile().endsWith(QLatin1String("/help/en/index.html")));
    QVERIFY(QFileInfo::exists(opened[0].toLocalFile()));

    QDir(QDir(f.folder.path()).filePath(QStringLiteral("help"))).removeRecursively();
    f.window->BtnHelpClick();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[1], QUrl(QStringLiteral("https://velliro.app/help/en/")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }

  // Each shipped language has a manual that names every control of the window in that
  // language's own words, and the settings, the command line and the keyboard.
  void ShippedManualsNameEveryControl() {
    const QDir source(kSource);
    const QStringList languages = {QStringLiteral("English"), QStringLiteral("Chinese"),
                                   QStringLiteral("German"), QStringLiteral("French")};
    for (const QString& language : languages) {
      const QString page = HelpManualFile(source.filePath(QStringLiteral("resources/")), language);
      QVERIFY2(!page.isEmpty(), qPrintable(language));
      QVERIFY2(page.endsWith(QLatin1String("/index.html")), qPrintable(page));
      QFile f(page);
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QString html = QString::fromUtf8(f.readAll());
      QString text = QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
      const QStringList controls =
          WindowTexts(source.filePath(QStringLiteral("resources/Languages/") + language + QStringLiteral(".isl")));
      QVERIFY(controls.size() >= 35);
      for (const QString& control : controls) {
        QVERIFY2(text.contains(control, Qt::CaseInsensitive),
                 qPrintable(language + QStringLiteral(": ") + control));
      }
      for (const char* anchor : {"id=\"settings\"", "id=\"keys\"", "id=\"cli\"", "--list-formats", "-o -", "+<kbd>V</kbd>", "id=\"formats\""}) {
        QVERIFY2(html.contains(QLatin1String(anchor)), qPrintable(language + QStringLiteral(": ") + anchor));
      }
    }
  }

 private:
  QList<QUrl> opened;
};

QTEST_MAIN(HelpManualTest)
#include "help_manual_uitest.moc"
