// Language files: the index, the window sections, the registry and switching languages.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "i18n/core/language_file.h"
#include "i18n/core/language_index.h"
#include "i18n/core/message_texts.h"
#include "i18n/ui/apply_language_file.h"
#include "i18n/ui/language_menu.h"
#include "i18n/ui/language_switcher.h"

using namespace velliro;

namespace {

// Writes the text byte for byte, with no newline translation, so the cases control exact line
// endings such as "\r\n". The temporary stream is destroyed at the end of the statement, which
// flushes and closes the file before anything reads it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Converts the Qt path of the temporary folder to a std::filesystem path, so callers can join file
// names onto it with "/".
std::filesystem::path Path(const QTemporaryDir& dir) { return dir.path().toStdString(); }

// A stand-in for the main window: the controls a language switch touches, by name.
struct MainWindowTree {
  // The top-level widget, named "FrmVelliro" to match the window section of the language files.
  // Every control below is created as its child, so the raw pointers that follow are owned by it
  // and stay valid only while this struct lives.
  QWidget window;
  QMenu* menu;
  QLabel* flag;
  QLabel* labelImage;
  QLabel* labelInfo;
  QComboBox* pos;
  QComboBox* size;
  QComboBox* merge;
  QComboBox* cop;
  QWidget* ascend;
  QWidget* descend;

  // Each control gets the object name that the language file keys use. The texts start in Chinese,
  // so a test can tell whether an English file replaced them or whether nothing was applied.
  MainWindowTree() {
    window.setObjectName("FrmVelliro");
    window.resize(812, 516);
    menu = new QMenu(&window);
    menu->setObjectName("PopupMenuLanguage");
    flag = Make<QLabel>("ImageLanguage");
    labelImage = Make<QLabel>("LabelImage");
    labelImage->setText("图片列表");
    // Gives the label a known position. The switch test computes where the sort buttons should
    // land from this label's x and preferred width.
    labelImage->move(10, 110);
    labelInfo = Make<QLabel>("LabelInfo");
    pos = Combo("ComboBoxPos", {"左 - 上", "中 - 上", "右 - 上", "左 - 中", "中 - 中", "右 - 中",
                                "左 - 下", "中 - 下", "右 - 下"});
    // The last two items, indices 12 and 13, are the ones the switch test expects to come from the
    // message texts after a switch. The English file gives them "x" and "y" instead.
    size =
        Combo("ComboBoxSize", {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "B5", "US Letter",
                               "US Legal", "US Ledger", "US Tabloid", "第一幅图片尺寸", "自定义"});
    // The Chinese file empties this list. The switch test then expects a lone "None" with index 0
    // selected.
    merge = Combo("ComboBoxMerge", {"None", "1 x 2", "1 x 3", "1 x 4", "2 x 1", "2 x 2"});
    cop = Combo("ComboBoxCop", {"UNCOMPRESSED", "RLE", "G4FAX", "G3FAX2D", "JPEG", "LZW"});
    // Plain widgets with no text. The switch only repositions them beside LabelImage.
    ascend = Make<QWidget>("BtnAscend");
    descend = Make<QWidget>("BtnDescend");
    // An action rather than a widget, named like a fixed language-menu item. The index test passes
    // "PM_Prev" as a name a language must not clash with, and the window-section test sets its
    // caption.
    Make<QAction>("PM_Prev");
  }

  // Creates a T parented to window and gives it an object name, so the language files can reach it
  // by that name. The returned pointer is non-owning.
  template <typename T>
  T* Make(const char* name) {
    auto* o = new T(&window);
    o->setObjectName(name);
    return o;
  }
  // Adds the items in the given order; the selection checks in the switch test depend on these
  // indices.
  QComboBox* Combo(const char* name, const QStringList& items) {
    auto* c = Make<QComboBox>(name);
    c->addItems(items);
    return c;
  }
};

// The English file for the switch test, with a [Messages] section and a window section.
// ComboBoxPos ends with "||", which still gives nine items because a trailing separator adds no
// piece. ComboBoxCop renames items 2 and 3 while keeping the count at six.
const char* const kEnglish =
    "\xEF\xBB\xBF[Messages]\nMS_Total=The list holds %1 pictures,\nMS_Custom=Custom\n"
    "MS_FirstPic=Picture size\n"
    "[FrmVelliro]\nLabelImage.Caption=Pictures in the list\n"
    "ComboBoxPos.Items=Left-Top||Centre-Top||Right-Top||Left-Middle||Centre||Right-Middle||"
    "Left-Bottom||Centre-Bottom||Right-Bottom||\n"
    "ComboBoxMerge.Items=None||1 x 2||1 x 3||1 x 4||2 x 1||2 x 2\n"
    "ComboBoxSize.Items=A0||A1||A2||A3||A4||A5||A6||B5||US Letter||US Legal||US Ledger||"
    "US Tabloid||x||y\n"
    "ComboBoxCop.Items=UNCOMPRESSED||RLE||G4FAX (black & white)||G3FAX2D (black & "
    "white)||JPEG||LZW\n";

// The Chinese file has no [Messages] section, so switching to it leaves the message texts at their
// built-in defaults. The empty ComboBoxMerge.Items value empties that list.
const char* const kChinese = "[FrmVelliro]\nLabelImage.Caption=图片列表\nComboBoxMerge.Items=\n";

}  // namespace

// Each private slot is run as a separate test by QTEST_MAIN. Each one builds its own temporary
// folder and window tree, so no state carries from one test to the next.
class LanguageFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each case writes an index named Lug.idx and an empty .isl file for each listed name, then
  // expects ListLanguages to return the usable names in index order. "Prev" is refused because it
  // clashes with the reserved "PM_Prev". "ENGLISH" is refused because it clashes with the earlier
  // "English" regardless of case.
  void indexListsUsableLanguagesOnly() {
    struct Case {
      const char* why;
      std::string index;
      std::vector<std::string> isl;
      std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"blanks trimmed, empty line and language without .isl skipped",
         "  English \t\r\n\r\nKlingon\r\n",
         {"English"},
         {"English"}},
        {"a name that makes no component name is skipped",
         "Bad Name\nFrançais\nDeutsch\n",
         {"Bad Name", "Français", "Deutsch"},
         {"Deutsch"}},
        {"a name that clashes with a menu item or an earlier language is skipped",
         "Prev\nEnglish\nENGLISH\nChinese\n",
         {"Prev", "English", "ENGLISH", "Chinese"},
         {"English", "Chinese"}},
        {"no index, no languages", "", {"English"}, {}},
    };
    for (const Case& c : cases) {
      QTemporaryDir dir;
      // An empty index text means no index file is written at all, which tests a missing index
      // rather than an empty one.
      if (!c.index.empty()) WriteFile(Path(dir) / "Lug.idx", c.index);
      // The .isl files only need to exist; their content is not read here.
      for (const std::string& name : c.isl) WriteFile(Path(dir) / (name + ".isl"), "");
      QCOMPARE(ListLanguages(Path(dir), {"PM_Prev"}), c.expected);
    }
  }

  void menuItemsCarryNameTagAndFlag() {
    QTemporaryDir dir;
    // The padded name, the blank line and Klingon (which has no .isl) leave exactly two usable
    // languages, so the menu gets two items.
    WriteFile(Path(dir) / "Lug.idx", "  English  \n\nKlingon\nChinese\n");
    WriteFile(Path(dir) / "English.isl", "");
    WriteFile(Path(dir) / "Chinese.isl", "");
    // An 18 x 13 magenta flag with one blue pixel. When shown, the magenta is expected to become
    // transparent while the blue pixel keeps its colour.
    QImage flag(18, 13, QImage::Format_RGB32);
    flag.fill(qRgb(255, 0, 255));
    flag.setPixel(5, 5, qRgb(0, 0, 200));
    QVERIFY(flag.save(dir.filePath("Chinese.bmp")));
    MainWindowTree tree;
    QCOMPARE(BuildLanguageMenu(*tree.menu, Path(dir), nullptr), 2);
    const QList<QAction*> items = tree.menu->actions();
    QCOMPARE(items[0]->text(), QString("English"));
    QCOMPARE(items[0]->objectName(), QString("PM_English"));
    // The tag of each item is its position among the languages. ShowLanguageFlag takes this tag to
    // pick the flag.
    QCOMPARE(LanguageItemTag(*items[0]), 0);
    QCOMPARE(LanguageItemTag(*items[1]), 1);
    QCOMPARE(FindLanguageItem(*tree.menu, "Chinese"), items[1]);
    // The lookup by language name is case-sensitive: "english" finds no item.
    QCOMPARE(FindLanguageItem(*tree.menu, "english"), nullptr);

    // Tag 1 is Chinese, whose Chinese.bmp is loaded at its own size.
    ShowLanguageFlag(*tree.flag, *tree.menu, 1);
    const QImage shown = tree.flag->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(18, 13));
    QCOMPARE(shown.pixel(5, 5), qRgb(0, 0, 200));
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);       // magenta is transparent
    ShowLanguageFlag(*tree.flag, *tree.menu, 0);  // no .bmp: a blank flag
    QCOMPARE(qAlpha(tree.flag->pixmap().toImage().pixel(5, 5)), 0);
  }

  // "||" is the only separator. A trailing one adds no piece, inner empty pieces are kept, "||"
  // alone gives one empty piece, a single "|" is plain text, and empty text gives no pieces. For
  // example, "A||||B" gives "A", "" and "B".
  void splitTextKeepsInnerEmptyPieces() {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"A||B||", {"A", "B"}}, {"A||||B", {"A", "", "B"}}, {"", {}}, {"A", {"A"}},
        {"||", {""}},           {"A|B", {"A|B"}},
    };
    for (const auto& [text, pieces] : cases) QCOMPARE(SplitText(text), pieces);
  }

  // The part before the first dot names the component and the rest is the property, so "Font.Name"
  // stays whole. Blanks around each part are trimmed. A key with no dot, or with a leading dot,
  // gives an empty component, which means the window itself.
  void keysNameComponentOrWindow() {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Caption", "", "Caption"},
        {".Caption", "", "Caption"},
        {" LabelInfo . Caption ", "LabelInfo", "Caption"},
        {"LabelInfo.Font.Name", "LabelInfo", "Font.Name"},
    };
    for (const auto& [key, component, property] : cases) {
      const PropertyKey parsed = ParsePropertyKey(key);
      QCOMPARE(parsed.component, component);
      QCOMPARE(parsed.property, property);
    }
  }

  // The [Other] section is ignored because its name is not the window's. The section name and the
  // keys match regardless of case ("frmvelliro", "labelinfo.CAPTION"). The quotes around the
  // Caption value are removed, and the Text value is trimmed. The entries that cannot be applied
  // leave their property unchanged without stopping the later entries.
  void windowSectionSetsOnlyRegisteredProperties() {
    QTemporaryDir dir;
    const std::filesystem::path file = Path(dir) / "Test.isl";
    WriteFile(file,
              "[Other]\nLabelInfo.Caption=wrong window\n"
              "[frmvelliro]\n"
              "Caption = \"Velliro title\"\n"
              "labelinfo.CAPTION=Info line\n"
              "LabelInfo.Font.Name=Courier\n"
              "LabelInfo.Width=abc\n"
              "LabelInfo.Height=-4\n"
              "LabelInfo.Left=40\n"
              "LabelInfo.Visible=0\n"
              "Nobody.Caption=x\n"
              "EditTitle.Text=  spaced  \n"
              "EditTitle.Hint=the title\n"
              "ComboBoxMerge.Items=None||||2 x 2||\n"
              "TreeFiles.Columns=Name||Size||Extra\n"
              "PM_Prev.Caption=Preview\n");
    MainWindowTree tree;
    auto* edit = tree.Make<QLineEdit>("EditTitle");
    auto* treeView = tree.Make<QTreeWidget>("TreeFiles");
    treeView->setColumnCount(2);
    // A known size, so the rejected Width and Height entries can be shown to leave it at 100 x 20.
    tree.labelInfo->resize(100, 20);
    const QString fontBefore = tree.labelInfo->font().family();

    // The call returns true here and also at the end for a missing file, so its result does not
    // report whether the file existed.
    QVERIFY(ApplyLanguageFile(tree.window, file));
    QCOMPARE(tree.window.windowTitle(), QString("Velliro title"));
    QCOMPARE(tree.labelInfo->text(), QString("Info line"));
    QCOMPARE(tree.labelInfo->font().family(), fontBefore);  // nested keys reach nothing
    QCOMPARE(tree.labelInfo->size(), QSize(100, 20));       // not a number; negative size
    QCOMPARE(tree.labelInfo->x(), 40);                      // later entries still apply
    QVERIFY(!tree.labelInfo->isHidden());                   // booleans are not settable
    QCOMPARE(edit->text(), QString("spaced"));
    QCOMPARE(edit->toolTip(), QString("the title"));
    // "None||||2 x 2||" splits into "None", "" and "2 x 2": three items, the middle one empty.
    QCOMPARE(tree.merge->count(), 3);
    QCOMPARE(tree.merge->itemText(1), QString(""));
    QCOMPARE(treeView->headerItem()->text(0), QString("Name"));
    QCOMPARE(treeView->headerItem()->text(1), QString("Size"));
    QCOMPARE(tree.window.findChild<QAction*>("PM_Prev")->text(), QString("Preview"));

    // Direct calls with the reasons these cases were rejected: "x1" is not a number, and a null
    // component is ignored.
    QCOMPARE(SetPropertyFromText(tree.labelInfo, "Width", "x1"), SetPropertyResult::NotANumber);
    QCOMPARE(SetPropertyFromText(nullptr, "Caption", "x"), SetPropertyResult::Ignored);
    QVERIFY(ApplyLanguageFile(tree.window, Path(dir) / "missing.isl"));
  }

  // The switcher applies a language file, refills the message texts and calls the two hooks. The
  // combo selections must survive the item replacement without firing change signals.
  void switchKeepsSelectionsAndSkipsSameLanguage() {
    QTemporaryDir dir;
    WriteFile(Path(dir) / "Lug.idx", "English\nChinese\n");
    WriteFile(Path(dir) / "English.isl", kEnglish);
    WriteFile(Path(dir) / "Chinese.isl", kChinese);
    MainWindowTree tree;
    MessageTexts messages;
    LanguageSwitcher switcher(tree.window, *tree.menu, tree.flag, messages, Path(dir));
    int listInfoUpdates = 0;
    std::vector<bool> skins;
    // Called once for each language actually applied, as the counts after Start and after the
    // switch show.
    switcher.updateListInfo = [&] { ++listInfoUpdates; };
    // Receives true only for Chinese, as the recorded sequence false, true shows.
    switcher.paintSkin = [&](bool chinese) { skins.push_back(chinese); };
    int changes = 0;
    // Counts index changes on pos, to prove that refilling its items emits no change for a
    // selection the user kept.
    connect(tree.pos, &QComboBox::currentIndexChanged, [&] { ++changes; });

    // Here Start applies English, the window section of kEnglish and its messages, then calls
    // updateListInfo once.
    QVERIFY(switcher.Start());
    QCOMPARE(switcher.CurrentLanguage(), std::string("English"));
    QCOMPARE(tree.labelImage->text(), QString("Pictures in the list"));
    QCOMPARE(messages.Text("MS_Total"), std::string("The list holds %1 pictures,"));
    QCOMPARE(listInfoUpdates, 1);

    // These indices include ones that only the original item counts allow: 13, the last size item,
    // and 5, the last merge item.
    tree.pos->setCurrentIndex(7);
    tree.size->setCurrentIndex(13);
    tree.merge->setCurrentIndex(5);
    tree.cop->setCurrentIndex(2);
    // Resets the counter so that only changes made during the switch are counted.
    changes = 0;
    tree.menu->actions()[1]->trigger();  // Chinese
    QCOMPARE(switcher.CurrentLanguage(), std::string("Chinese"));
    QCOMPARE(tree.labelImage->text(), QString("图片列表"));
    // kChinese has no [Messages] section, so MS_Total falls back to its built-in default.
    QCOMPARE(messages.Text("MS_Total"),
             std::string("列表中共有 %1 个图片，"));  // back to its default
    QCOMPARE(tree.pos->currentIndex(), 7);
    QCOMPARE(tree.size->currentIndex(), 13);
    QCOMPARE(tree.size->itemText(13), QString("自定义"));
    // Items 12 and 13 are taken from the message defaults, not from a file entry; Chinese.isl has
    // no ComboBoxSize entry.
    QCOMPARE(tree.size->itemText(12), QString("图片尺寸"));
    QCOMPARE(tree.cop->currentIndex(), 2);
    QCOMPARE(tree.merge->count(), 1);  // emptied by the file, "None" put back
    QCOMPARE(tree.merge->itemText(0), QString("None"));
    // The merge list has one item after the switch, so the earlier selection 5 cannot be kept and
    // becomes 0.
    QCOMPARE(tree.merge->currentIndex(), 0);
    QCOMPARE(changes, 0);  // no change handler ran for a list the user did not touch
    QCOMPARE(skins, (std::vector<bool>{false, true}));
    QCOMPARE(listInfoUpdates, 2);
    // The sort buttons follow the label's new width. For example, a label at x 10 with a preferred
    // width of 60 puts BtnAscend at 83 and BtnDescend at 109.
    QCOMPARE(tree.ascend->x(), tree.labelImage->x() + tree.labelImage->sizeHint().width() + 13);
    QCOMPARE(tree.descend->x(), tree.ascend->x() + 26);

    // The edited text shows that choosing the language already in use applies nothing and makes no
    // updateListInfo call.
    tree.labelImage->setText("edited");
    tree.menu->actions()[1]->trigger();  // the language in use again: nothing happens
    QCOMPARE(tree.labelImage->text(), QString("edited"));
    QCOMPARE(listInfoUpdates, 2);
  }

  // A saved name that differs from the index entry only in case does not count as that language.
  // Start returns false, the window keeps its initial Chinese text, and the menu is still built
  // with its one item.
  void savedLanguageDifferingInCaseIsNotApplied() {
    QTemporaryDir dir;
    WriteFile(Path(dir) / "Lug.idx", "English\n");
    WriteFile(Path(dir) / "English.isl", kEnglish);
    MainWindowTree tree;
    MessageTexts messages;
    LanguageSwitcher switcher(tree.window, *tree.menu, tree.flag, messages, Path(dir));
    switcher.SetCurrentLanguage("english");
    QVERIFY(!switcher.Start());
    QCOMPARE(tree.labelImage->text(), QString("图片列表"));
    QCOMPARE(tree.menu->actions().size(), 1);
  }
};

QTEST_MAIN(LanguageFilesTest)
#include "language_files_uitest.moc"
