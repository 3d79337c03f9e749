// The settings file, the INI reader under it and the message texts: no window needed.
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/core/app_path.h"
#include "app/core/app_settings.h"
#include "app/core/settings_location.h"
#include "common/ini_file.h"
#include "i18n/core/message_texts.h"

using namespace velliro;
namespace fs = std::filesystem;

namespace {

// Binary mode writes the text byte for byte, so the \n line ends in each test are not translated.
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// Reads the whole file as raw bytes through stream iterators. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Joins the temporary folder with a file name. The folder and its files are removed when the
// QTemporaryDir is destroyed.
fs::path TempPath(const QTemporaryDir& dir, const char* name) {
  return fs::path(dir.path().toStdString()) / name;
}

}  // namespace

class SettingsFileTest : public QObject {
  Q_OBJECT

 private slots:
  void IniRulesOfTheProfileFunctions() {
    // One text covers the reader's rules. It has a UTF-8 byte-order mark, CRLF and LF line ends,
    // padded keys and values, quoted values, a line without '=', a duplicate key, a padded section
    // name, and a section that appears twice under different case.
    const IniFile ini = IniFile::Parse(
        "\xEF\xBB\xBF; comment\r\n"
        "[Option]\r\n"
        "  curpath =  /home/ann/My Pictures ; kept  \r\n"
        "Quoted=\"  spaced  \"\n"
        "Single='x'\n"
        "Half=\"x\n"
        "Empty=\n"
        "no equals sign\n"
        "Dup=first\n"
        "Dup=second\n"
        "[ other ]\n"
        "k=v\n"
        "[OPTION]\n"
        "Late=yes\n");
    // Section and key names match without regard to case, and the value is trimmed at both ends. A
    // ';' inside the value is kept as text, not read as a comment.
    QCOMPARE(ini.Value("OPTION", "CurPath").value(), std::string("/home/ann/My Pictures ; kept"));
    QCOMPARE(ini.Value("option", "quoted").value(), std::string("  spaced  "));
    QCOMPARE(ini.Value("OPTION", "Single").value(), std::string("x"));
    // A quote without its partner stays part of the value, while matched double or single quotes
    // are removed.
    QCOMPARE(ini.Value("OPTION", "Half").value(), std::string("\"x"));
    QCOMPARE(ini.Value("OPTION", "Empty").value(), std::string());
    // When a key repeats, the first value wins.
    QCOMPARE(ini.Value("OPTION", "Dup").value(), std::string("first"));
    // A section that reappears, even in other case, adds its keys to the earlier one.
    QCOMPARE(ini.Value("OPTION", "Late").value(), std::string("yes"));
    // The section name is trimmed, so "[ other ]" is found as "Other".
    QCOMPARE(ini.Value("Other", "k").value(), std::string("v"));
    QVERIFY(!ini.Value("OPTION", "no equals sign").has_value());
    QVERIFY(!ini.Value("Missing", "k").has_value());
  }

  void LongLinesAndUnicodeSurvive() {
    // A deep folder of Chinese names is far longer than 200 bytes.
    std::string folder = "/home/用户";
    // Each "/图片文件夹" segment is 16 UTF-8 bytes, so 40 of them pass 640 bytes, well beyond 200.
    for (int i = 0; i < 40; ++i) folder += "/图片文件夹";
    QTemporaryDir dir;
    AppSettings s;
    s.curPath = folder;
    s.language = "Chinese";
    SaveSettingsFile(TempPath(dir, "Options.ini"), s);
    // Loading what was saved must give an equal AppSettings, so the long UTF-8 path comes back
    // byte for byte.
    QCOMPARE(LoadSettingsFile(TempPath(dir, "Options.ini")), s);
  }

  void FirstStartFileLines() {
    // Default settings produce exactly these lines. The LANGUAGE section comes first, the margin
    // is written as "1" without decimals, and booleans are written as 0 or 1.
    QCOMPARE(FormatSettings(AppSettings{}),
             std::string("[LANGUAGE]\nDefault=English\n[OPTION]\nCurPath=\nCop=4\nHor=0\n"
                         "Size=4\nScale=100\nWidth=595\nHeight=842\nPos=4\nMerge=0\nMargin=1\n"
                         "JPEGQuality=20\nPageNumber=0\n"));
  }

  void MissingFileGivesDefaults() {
    // A file that cannot be opened gives the same values as a default AppSettings.
    QCOMPARE(LoadSettingsFile("/nonexistent/Options.ini"), AppSettings{});
  }

  void ValuesRoundTrip() {
    QTemporaryDir dir;
    AppSettings s;
    s.language = "Deutsch";
    s.curPath = "/data/scans";
    s.cop = 2;
    s.hor = true;
    s.size = 13;
    s.scale = 35;
    s.width = 500;
    s.height = 700;
    s.pos = 8;
    s.merge = 15;
    s.margin = 2.5;
    // Quality 0 is kept as 0, so 0 is a value that is read, not replaced by the default.
    s.jpegQuality = 0;
    s.pageNumber = true;
    const fs::path file = TempPath(dir, "Options.ini");
    SaveSettingsFile(file, s);
    QCOMPARE(LoadSettingsFile(file), s);
    // A fractional margin is written with one decimal, as 2.5.
    QVERIFY(ReadFile(file).find("Margin=2.5\n") != std::string::npos);
  }

  void UnreadableValuesFallBack_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    // Each row changes one key; the reason is the row name.
    QTest::newRow("text for an index") << "Size=abc"
                                       << "size" << 4.0;
    QTest::newRow("trailing junk") << "Cop=3x"
                                   << "cop" << 4.0;
    QTest::newRow("negative index") << "Pos=-3"
                                    << "pos" << 4.0;
    QTest::newRow("scale above range") << "Scale=500"
                                       << "scale" << 100.0;
    QTest::newRow("scale zero") << "Scale=0"
                                << "scale" << 100.0;
    QTest::newRow("width zero") << "Width=0"
                                << "width" << 595.0;
    QTest::newRow("height too big") << "Height=20000"
                                    << "height" << 842.0;
    QTest::newRow("quality above range") << "JPEGQuality=101"
                                         << "quality" << 20.0;
    QTest::newRow("margin word") << "Margin=lots"
                                 << "margin" << 1.0;
    QTest::newRow("margin above ten") << "Margin=10.5"
                                      << "margin" << 1.0;
    QTest::newRow("margin not a number") << "Margin=nan"
                                         << "margin" << 1.0;
    // A comma is accepted as the decimal separator, and margins are rounded to one decimal, so
    // 2.26 becomes 2.3.
    QTest::newRow("margin with comma") << "Margin=1,5"
                                       << "margin" << 1.5;
    QTest::newRow("margin two decimals rounds") << "Margin=2.26"
                                                << "margin" << 2.3;
    // A boolean is read as a number, so any non-zero number is true, but a word such as "yes"
    // reads as false.
    QTest::newRow("boolean any non-zero") << "Hor=7"
                                          << "hor" << 1.0;
    QTest::newRow("boolean word") << "PageNumber=yes"
                                  << "pageNumber" << 0.0;
    // A leading plus sign is accepted for integers.
    QTest::newRow("plus sign") << "Merge=+3"
                               << "merge" << 3.0;
  }
  void UnreadableValuesFallBack() {
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(double, expected);
    QTemporaryDir dir;
    const fs::path file = TempPath(dir, "Options.ini");
    // Only the one key is written, so every other field keeps its default, and the checked field
    // shows the fallback alone.
    WriteFile(file, "[OPTION]\n" + line.toStdString() + "\n");
    const AppSettings s = LoadSettingsFile(file);
    // Puts each field into a double, so one expected column can cover ints, the margin and
    // booleans as 0 or 1.
    const std::map<QString, double> values = {{"size", s.size},
                                              {"cop", s.cop},
                                              {"pos", s.pos},
                                              {"scale", s.scale},
                                              {"width", s.width},
                                              {"height", s.height},
                                              {"quality", s.jpegQuality},
                                              {"margin", s.margin},
                                              {"hor", s.hor ? 1 : 0},
                                              {"pageNumber", s.pageNumber ? 1 : 0},
                                              {"merge", s.merge}};
    QCOMPARE(values.at(field), expected);
  }

  void SettingsLocationPrefersTheProgramFolder() {
    QTemporaryDir app;
    QTemporaryDir config;
    const fs::path appDir = app.path().toStdString();
    const fs::path configDir = fs::path(config.path().toStdString()) / "Velliro";
    SettingsLocation where = ChooseSettingsLocation(appDir, configDir);
    // When the program's folder can be written, the file there is both read and written.
    QCOMPARE(where.readFrom, appDir / "Options.ini");
    QCOMPARE(where.writeTo, appDir / "Options.ini");

    // A folder the program cannot write to (here: one that does not exist).
    where = ChooseSettingsLocation("/nonexistent/velliro", configDir);
    QCOMPARE(where.readFrom, configDir / "Options.ini");
    QCOMPARE(where.writeTo, configDir / "Options.ini");

    // Something else named Options.ini beside the program: the user's folder instead.
    fs::create_directory(appDir / "Options.ini");
    where = ChooseSettingsLocation(appDir, configDir);
    QCOMPARE(where.readFrom, configDir / "Options.ini");
    QCOMPARE(where.writeTo, configDir / "Options.ini");
    fs::remove(appDir / "Options.ini");

    // Permission bits do not stop root, so the read-only case below cannot be tested as root.
    if (geteuid() == 0) QSKIP("root can write anywhere");
    // A read-only install with a shipped file: start from it, save to the user's folder.
    WriteFile(appDir / "Options.ini", "[OPTION]\nSize=2\n");
    chmod((appDir / "Options.ini").c_str(), 0444);
    // The folder is set to 0555 and the file to 0444, so neither can be written.
    chmod(appDir.c_str(), 0555);
    where = ChooseSettingsLocation(appDir, configDir);
    // A read-only file shipped beside the program is still read, but saving goes to the user's
    // folder.
    QCOMPARE(where.readFrom, appDir / "Options.ini");
    QCOMPARE(where.writeTo, configDir / "Options.ini");
    // After the first save creates the user's copy, that copy is preferred for reading.
    SaveSettingsFile(where.writeTo, AppSettings{});  // makes the folder
    where = ChooseSettingsLocation(appDir, configDir);
    QCOMPARE(where.readFrom, configDir / "Options.ini");
    // Write permission is restored so the temporary folder can be removed.
    chmod(appDir.c_str(), 0755);
  }

  void SaveFailureIsReported() {
    // A file under /proc cannot be created, so saving must throw std::runtime_error instead of
    // failing silently.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             SaveSettingsFile("/proc/velliro/Options.ini", AppSettings{}));
  }

  void AppPathKeepsOneSeparator_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("folder");
    // The folder keeps exactly one trailing separator, and a backslash counts as a separator. A
    // name with no folder gives "./".
    QTest::newRow("usual") << "/usr/bin/velliro"
                           << "/usr/bin/";
    QTest::newRow("root folder") << "/velliro"
                                 << "/";
    QTest::newRow("drive root") << "C:\\Velliro.exe"
                                << "C:\\";
    QTest::newRow("no folder") << "velliro"
                               << "./";
  }
  void AppPathKeepsOneSeparator() {
    QFETCH(QString, executable);
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(GetAppPath(executable.toStdString())), folder);
  }

  void MessagesHoldDefaultsUntilLoaded() {
    MessageTexts texts;
    // Built-in texts are available before any file is loaded, and an unknown key gives an empty
    // string.
    QCOMPARE(texts.Text("MS_Tip4"), std::string("请先选择图片文件，然后进行转换。"));
    QCOMPARE(texts.Text("MS_FirstPic"), std::string("图片尺寸"));
    QCOMPARE(texts.Text("MS_Unknown"), std::string());
  }

  void LoadMessagesReplacesEveryKey() {
    QTemporaryDir dir;
    const fs::path english = TempPath(dir, "English.isl");
    // Keys in the file match in any case and are trimmed, and quoted values lose their quotes.
    WriteFile(english, "[Messages]\nMS_Info = Notice\nms_error=\"Error\"\nMS_Success=\n");
    const fs::path german = TempPath(dir, "Deutsch.isl");
    WriteFile(german, "[Messages]\nMS_Error=Fehler\n");
    MessageTexts texts;
    texts.LoadMessages(english);
    QCOMPARE(texts.Text("MS_Info"), std::string("Notice"));
    QCOMPARE(texts.Text("MS_Error"), std::string("Error"));
    // A key present in the file with an empty value replaces the default with the empty string.
    QCOMPARE(texts.Text("MS_Success"), std::string());  // present but empty stays empty
    QCOMPARE(texts.Text("MS_Total"), std::string("列表中共有 %1 个图片，"));
    // Each load starts again from the built-in defaults, so keys from the English file do not
    // carry over.
    texts.LoadMessages(german);  // keys the second file lacks return to their defaults
    QCOMPARE(texts.Text("MS_Info"), std::string("提示"));
    QCOMPARE(texts.Text("MS_Error"), std::string("Fehler"));
    QCOMPARE(texts.Text("MS_Success"), std::string("PDF文件创建成功。"));
    // A file that cannot be read leaves every key at its built-in default.
    texts.LoadMessages("/nonexistent.isl");
    QCOMPARE(texts.Text("MS_Error"), std::string("错误"));
  }
};

// QTEST_APPLESS_MAIN runs these tests without an application object, since none of them creates a
// widget.
QTEST_APPLESS_MAIN(SettingsFileTest)
#include "settings_file_uitest.moc"
