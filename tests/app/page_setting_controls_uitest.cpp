// The page-setting controls: the three size modes, the rules that keep the fields
// consistent, and the page settings read from them.
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "imagelist/thumb_view_list_access.h"
#include "layout/ui/image_list_access.h"
#include "layout/ui/page_setting_controls.h"
#include "layout/ui/size_mode.h"
#include "main_window_test_support.h"
#include "preview/frm_preview_pdf.h"

using namespace velliro;

namespace {

// Fixed entries, for the settings column on its own.
class FixedList : public ImageListAccess {
 public:
  // Holds a fixed list of image entries, so the settings column can be built and tested without a
  // main window or an image list view.
  explicit FixedList(std::vector<ImageEntry> entries) : entries_(std::move(entries)) {}
  int Count() const override { return static_cast<int>(entries_.size()); }
  ImageEntry Entry(int index) const override {
    // An index outside 0..Count()-1 gives a default-constructed ImageEntry instead of reading past
    // the vector.
    return index >= 0 && index < Count() ? entries_[static_cast<std::size_t>(index)] : ImageEntry{};
  }
  // Uses the stored width and height as the full pixel size, so no image file is ever opened.
  PageSize FullPixelSize(int index) override { return {Entry(index).width, Entry(index).height}; }
  // Returns the entries wrapped in a new ImageEntryVector, so the caller gets its own value and
  // entries_ stays as it is.
  ImageEntryVector Snapshot() const override { return ImageEntryVector(entries_); }

 private:
  std::vector<ImageEntry> entries_;
};

}  // namespace

class PageSettingControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // Applies the program's style before any test, so widget sizes such as the size list widths
  // checked in ModeTable match the real window.
  void initTestCase() { UseProgramStyle(); }

  // One row per size mode. Paper uses index 4, which other tests show as 595 points wide. The size
  // list is 223 wide when the scale field is hidden and 116 when the scale field takes its place.
  void ModeTable_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("fieldsEnabled");
    QTest::addColumn<bool>("landscapeShown");
    QTest::addColumn<bool>("scaleShown");
    QTest::addColumn<bool>("placementShown");
    QTest::addColumn<int>("sizeListWidth");
    QTest::newRow("paper") << 4 << false << true << false << true << 223;
    QTest::newRow("picture size") << kPictureSizeItem << false << false << true << false << 116;
    QTest::newRow("custom") << kCustomItem << true << false << false << true << 223;
  }
  void ModeTable() {
    QFETCH(int, index);
    QFETCH(bool, fieldsEnabled);
    QFETCH(bool, landscapeShown);
    QFETCH(bool, scaleShown);
    QFETCH(bool, placementShown);
    QFETCH(int, sizeListWidth);
    WindowFixture f;
    f.Open();
    // Start from another mode so every state really changes.
    f.Choose("ComboBoxSize", index == kPictureSizeItem ? kCustomItem : kPictureSizeItem);
    // Enabled, visible and width are all checked after this one choice, so each row tests the
    // state the mode switch leaves behind.
    f.Choose("ComboBoxSize", index);
    QCOMPARE(f.Widget("SpinEditWidth")->isEnabled(), fieldsEnabled);
    QCOMPARE(f.Widget("SpinEditHeight")->isEnabled(), fieldsEnabled);
    QCOMPARE(f.Widget("CheckBoxHor")->isEnabled(), landscapeShown);
    QCOMPARE(f.Widget("LabelLandscape")->isEnabled(), landscapeShown);
    QCOMPARE(f.Widget("CheckBoxHor")->isVisible(), landscapeShown);
    QCOMPARE(f.Widget("LabelLandscape")->isVisible(), landscapeShown);
    QCOMPARE(f.Widget("SpinEditScale")->isVisible(), scaleShown);
    QCOMPARE(f.Widget("LabelScale")->isVisible(), scaleShown);
    for (const char* name : {"LabelPos", "ComboBoxPos", "LabelMerge", "ComboBoxMerge"}) {
      QVERIFY2(f.Widget(name)->isVisible() == placementShown, name);
    }
    // The size list narrows in picture-size mode to make room for the scale field, so its width is
    // checked as well as visibility.
    QCOMPARE(f.Widget("ComboBoxSize")->width(), sizeListWidth);
  }

  // Only the last two list positions are special: the last is Custom, the one before is
  // PictureSize, and every earlier index is Paper, whatever the list length (5 of 6 is Custom, 12
  // of 14 is PictureSize).
  void ModeIsCountedFromTheEndOfTheList_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mode");
    QTest::newRow("first paper") << 0 << 14 << int(PageSizeMode::Paper);
    QTest::newRow("last paper") << 11 << 14 << int(PageSizeMode::Paper);
    QTest::newRow("next-to-last") << 12 << 14 << int(PageSizeMode::PictureSize);
    QTest::newRow("last") << 13 << 14 << int(PageSizeMode::Custom);
    QTest::newRow("shorter list, last") << 5 << 6 << int(PageSizeMode::Custom);
  }
  void ModeIsCountedFromTheEndOfTheList() {
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, mode);
    QCOMPARE(int(SizeModeOf(index, count)), mode);
  }

  void PaperSizeFollowsLandscape() {
    WindowFixture f;
    f.Open();
    // Index 10 is stored wider than high, so ticking landscape swaps 1224 x 792 to 792 x 1224.
    // This shows the checkbox swaps the stored pair rather than forcing width above height.
    f.Choose("ComboBoxSize", 10);  // US Ledger, stored wider than high
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 1224);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 792);
    QTest::mouseClick(f.Widget("CheckBoxHor"), Qt::LeftButton);
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 792);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 1224);
  }

  void PictureSizeModeShowsTheFirstPicturePage() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    // The first entry is turned 90 degrees, so its 1000 x 800 pixels lie as 800 x 1000. The second
    // entry must not affect the page size.
    w.ImageList().AddEntry({"/nowhere/first.jpg", 0, 90, 1000, 800});
    w.ImageList().AddEntry({"/nowhere/second.jpg", 0, 0, 10, 10});
    f.Spin("SpinEditScale")->setValue(50);
    f.Margin()->setValue(1.0);
    f.Choose("ComboBoxSize", kPictureSizeItem);
    // Half of 800 x 1000 is 400 x 500. Two margins of 1 cm are about 2 x 28.35 = 56.7 points,
    // which gives 456.7 x 556.7, rounded to 457 x 557.
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 457);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 557);
    f.Spin("SpinEditScale")->setValue(100);  // the scale field recomputes at once
    // At 100 percent: 800 + 56.7 = 857 and 1000 + 56.7 = 1057.
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 857);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 1057);
    // Picture-size values shown in the width and height fields never overwrite the remembered
    // custom size, which stays at its 595 x 842 default.
    QCOMPARE(w.PageControls().CustomWidth(), 595);  // written by the program, not typed
    QCOMPARE(w.PageControls().CustomHeight(), 842);
    const PageSettings s = w.PageControls().ReadPageSettings();
    QVERIFY(s.mode == PageSizeMode::PictureSize);
    // Picture-size mode lays out one picture per page, whatever the merge list holds.
    QCOMPARE(s.rows, 1);
    QCOMPARE(s.columns, 1);
  }

  void TooLargeAMarginIsKeptAndRefused_data() {
    QTest::addColumn<int>("sizeIndex");
    // Both rows make a 297 x 421 point page. Six centimetres on each side need about 340 points,
    // more than the 297 width.
    QTest::newRow("paper") << 6;    // A6, 297 x 421
    QTest::newRow("custom") << 13;  // 297 x 421 typed below
  }
  void TooLargeAMarginIsKeptAndRefused() {
    QFETCH(int, sizeIndex);
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.ImageList().AddEntry({"/nowhere/a.png", 0, 0, 10, 10});
    f.Choose("ComboBoxSize", sizeIndex);
    if (sizeIndex == 13) {
      f.Spin("SpinEditWidth")->setValue(297);
      f.Spin("SpinEditHeight")->setValue(421);
    }
    // The margin field itself accepts 6; the size check only runs when converting.
    f.Margin()->setValue(6.0);  // twice the margin is 340 points
    QCOMPARE(f.Margin()->Value(), 6.0);
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    // Converting shows exactly one message and leaves the margin untouched, so the user can
    // correct it.
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("边距过大，请修改。"));
    QCOMPARE(f.Margin()->Value(), 6.0);
  }

  void CustomSizeIsTakenWhenTheFieldIsFinished() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    // Key clicks only reach the focused field when the window is active, so the test waits for
    // activation before typing.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.Choose("ComboBoxSize", 13);
    f.Margin()->setValue(2.0);
    TSpinEdit* width = f.Spin("SpinEditWidth");
    width->setFocus();
    width->selectAll();
    // Typed digits arrive one by one. The remembered custom width must not change until the field
    // is finished, or the partial values 5 and 50 would be taken as page sizes.
    QTest::keyClicks(width, "500");  // "5" and "50" are no page sizes
    QCOMPARE(w.PageControls().CustomWidth(), 595);
    QCOMPARE(f.Margin()->Value(), 2.0);
    // Return finishes the field. Only then is 500 stored, and the margin is still not reduced.
    QTest::keyClick(width, Qt::Key_Return);
    QCOMPARE(w.PageControls().CustomWidth(), 500);
    QCOMPARE(f.Margin()->Value(), 2.0);
    // Typed and converted at once: the typed number counts.
    width->selectAll();
    QTest::keyClicks(width, "450");
    w.ImageList().AddEntry({"/nowhere/a.png", 0, 0, 10, 10});
    // Convert is clicked while 450 is still typed but unfinished. The settings read for the
    // conversion must already hold the typed number.
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(w.PageControls().ReadPageSettings().page_width, 450);
  }

  void CustomSizeSurvivesModeSwitches() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    f.Choose("ComboBoxSize", kCustomItem);
    f.Spin("SpinEditWidth")->setValue(500);
    f.Spin("SpinEditHeight")->setValue(700);
    QCOMPARE(w.PageControls().CustomWidth(), 500);
    QCOMPARE(w.PageControls().CustomHeight(), 700);
    // Switching to A4 shows 595 in the field, but only custom entries update the remembered custom
    // size.
    f.Choose("ComboBoxSize", 4);
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 595);
    QCOMPARE(w.PageControls().CustomWidth(), 500);  // the paper size never reaches it
    f.Choose("ComboBoxSize", kPictureSizeItem);
    f.Choose("ComboBoxSize", kCustomItem);
    // Coming back to Custom after Paper and PictureSize restores the typed 500 x 700.
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 500);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 700);
    f.SaveScreenshot(QStringLiteral("main_window_custom_typed"));
    w.close();
    // Closing the window writes the options file. Size=13 is the custom entry, and the remembered
    // custom width and height are saved, not the last size shown.
    QVERIFY(f.ReadOptions().contains("\nSize=13\nScale=100\nWidth=500\nHeight=700\n"));
  }

  void EmptyFieldsReadAsTheirEmptyValues() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    f.Choose("ComboBoxSize", kCustomItem);
    for (const char* name : {"SpinEditScale", "SpinEditQuality", "SpinEditWidth"}) {
      // Clearing the line edit inside each spin box leaves the text empty without going through
      // setValue, so the read must cope with empty text.
      f.Spin(name)->findChild<QLineEdit*>()->clear();
    }
    f.Margin()->findChild<QLineEdit*>()->clear();
    const PageSettings s = w.PageControls().ReadPageSettings();
    // Empty fields read fixed values (scale 5, quality 5, width 1, margin 0), not the values the
    // fields held before they were cleared.
    QCOMPARE(s.scale, 5);
    QCOMPARE(s.quality, 5);
    QCOMPARE(s.page_width, 1);
    QCOMPARE(s.margin, 0.0);
  }

  void PageSettingsReadFromTheControls() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    f.Choose("ComboBoxSize", 8);  // US Letter
    // US Letter is 612 x 792. Ticking landscape makes the read page 792 x 612 while paper_index
    // stays 8.
    QTest::mouseClick(f.Widget("CheckBoxHor"), Qt::LeftButton);
    // The merge entry is read as 3 rows by 2 columns.
    f.Choose("ComboBoxMerge", 9);  // "3 x 2"
    f.Choose("ComboBoxPos", 8);
    // Compression index 2 is read back as Compression::G4.
    f.Combo("ComboBoxCop")->setCurrentIndex(2);
    f.Margin()->setValue(2.5);
    f.Spin("SpinEditQuality")->setValue(70);
    QTest::mouseClick(f.Widget("CheckBoxNum"), Qt::LeftButton);
    f.Get<QLineEdit>("EditTitle")->setText(QStringLiteral("相册"));
    f.Get<QLineEdit>("EditKeywords")->setText(QStringLiteral("a, b"));
    const PageSettings s = w.PageControls().ReadPageSettings();
    QVERIFY(s.mode == PageSizeMode::Paper);
    QCOMPARE(s.paper_index, 8);
    QVERIFY(s.landscape);
    QCOMPARE(s.page_width, 792);
    QCOMPARE(s.page_height, 612);
    QCOMPARE(s.rows, 3);
    QCOMPARE(s.columns, 2);
    QCOMPARE(s.position, 8);
    QVERIFY(s.compression == Compression::G4);
    QCOMPARE(s.margin, 2.5);
    QCOMPARE(s.quality, 70);
    QVERIFY(s.page_numbers);
    QCOMPARE(s.title, std::string("相册"));
    QCOMPARE(s.keywords, std::string("a, b"));
    // No author field is set here, so the author reads back as an empty string.
    QCOMPARE(s.author, std::string());
  }

  // The column without a window: what is written reads back the same, every write is
  // announced, and converting disables everything and gives each control its state back.
  void TheColumnStandsAlone() {
    // The single picture matches the one in PictureSizeModeShowsTheFirstPicturePage, so the
    // picture row expects the same 457 x 557.
    FixedList list({{"/nowhere/first.jpg", 0, 90, 1000, 800}});
    PageSettings paper;
    paper.paper_index = 8;  // US Letter, turned
    paper.landscape = true;
    paper.page_width = 792;
    paper.page_height = 612;
    paper.rows = 3;
    paper.columns = 2;
    paper.position = 8;
    paper.compression = Compression::G4;
    paper.margin = 2.5;
    paper.quality = 70;
    paper.page_numbers = true;
    paper.title = "相册";
    paper.keywords = "a, b";
    PageSettings custom;
    custom.mode = PageSizeMode::Custom;
    // Both Custom and PictureSize settings carry paper_index 0, so their equality check after the
    // round trip does not depend on any paper entry.
    custom.paper_index = 0;  // only a paper has one
    custom.page_width = 500;
    custom.page_height = 700;
    custom.compression = Compression::LZW;
    custom.author = "Ann";
    PageSettings picture;
    picture.mode = PageSizeMode::PictureSize;
    picture.paper_index = 0;
    picture.scale = 50;
    picture.page_width = 457;  // 1000 x 800 turned, half size, 1 cm margin
    picture.page_height = 557;
    picture.subject = "s";

    PageSettingControls column(list);
    // The size list has to be filled before writing, since WritePageSettings selects a list entry
    // by mode and paper index.
    column.FillSizeList();
    for (const PageSettings& s : {paper, custom, picture}) {
      QSignalSpy changed(&column, &PageSettingControls::settingsChanged);
      column.WritePageSettings(s);
      // Each setting must read back equal to what was written, and at least one settingsChanged
      // signal must be emitted during the write.
      QVERIFY(column.ReadPageSettings() == s);
      QVERIFY(!changed.isEmpty());

      const auto controls = column.findChildren<QWidget*>();
      // Records each control's enabled state first, because some controls are already disabled in
      // some modes and must stay disabled afterwards.
      QMap<QWidget*, bool> before;
      for (QWidget* c : controls) before[c] = c->isEnabled();
      column.SetConverting(true);
      for (QWidget* c : controls) {
        // Only direct, non-label children of the column must be disabled while converting. Labels
        // and controls nested deeper are not checked.
        if (qobject_cast<QLabel*>(c) == nullptr && c->parentWidget() == &column) {
          QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        }
      }
      column.SetConverting(false);
      for (QWidget* c : controls)
        QVERIFY2(c->isEnabled() == before[c], qPrintable(c->objectName()));
    }
    // Writing the picture settings last does not replace the 500 x 700 custom size stored by the
    // custom write.
    QCOMPARE(column.CustomWidth(), 500);  // the custom size stays remembered
    QCOMPARE(column.CustomHeight(), 700);
  }

  void LayoutPreviewFollowsTheSettings() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.ImageList().AddEntry({"/nowhere/a.png", 0, 0, 100, 100});
    QTest::mouseClick(f.Widget("BtnPrev"), Qt::LeftButton);
    // The preview window opens asynchronously, so QTRY_VERIFY polls until it exists.
    QTRY_VERIFY(FrmPreviewPDF() != nullptr);
    f.Choose("ComboBoxMerge", 5);  // "2 x 2"
    // Merge entry 5 gives a 2 x 2 grid, which is four cells in the open preview without reopening
    // it.
    QCOMPARE(FrmPreviewPDF()->Grid().cells.size(), std::size_t{4});
    f.Choose("ComboBoxSize", kPictureSizeItem);  // one picture per page
    QCOMPARE(FrmPreviewPDF()->Grid().cells.size(), std::size_t{1});
    w.close();
    // Closing the main window also closes the preview, again asynchronously.
    QTRY_VERIFY(FrmPreviewPDF() == nullptr);  // closes with the main window
  }

  void MarginCheck_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("margin");
    QTest::addColumn<bool>("passes");
    const int paper = int(PageSizeMode::Paper);
    const int custom = int(PageSizeMode::Custom);
    // Each row name gives the points left on the checked side after two margins, using about 28.35
    // points per cm. For example, 595 - 2 x 10 x 28.35 leaves 28, which fails. At least 50 must be
    // left.
    QTest::newRow("A4, 10 cm leaves 28") << paper << 4 << 595 << 842 << 10.0 << false;
    QTest::newRow("A4, 9 cm leaves 85") << paper << 4 << 595 << 842 << 9.0 << true;
    // A landscape A4 still passes, because for Paper mode the check takes the width from the paper
    // table.
    QTest::newRow("A4 landscape uses the table width") << paper << 4 << 842 << 595 << 9.0 << true;
    // For Custom, the shorter side decides: 200 - 2 x 2.5 x 28.35 leaves about 58, and 2.8 cm
    // leaves about 41.
    QTest::newRow("custom 300x200, 2.5 cm leaves 58") << custom << 0 << 300 << 200 << 2.5 << true;
    QTest::newRow("custom 300x200, 2.8 cm leaves 41") << custom << 0 << 300 << 200 << 2.8 << false;
    // 107 - 56.7 rounds to 50 and passes. 106 - 56.7 rounds to 49 and fails, so 50 is the lowest
    // accepted value.
    QTest::newRow("exactly 50 passes") << custom << 0 << 107 << 500 << 1.0 << true;
    QTest::newRow("49 fails") << custom << 0 << 106 << 500 << 1.0 << false;
    // PictureSize pages grow around the picture, so even a 1 x 1 size with a 10 cm margin passes.
    QTest::newRow("picture size always passes")
        << int(PageSizeMode::PictureSize) << 0 << 1 << 1 << 10.0 << true;
  }
  void MarginCheck() {
    QFETCH(int, mode);
    QFETCH(int, paper);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, margin);
    QFETCH(bool, passes);
    QCOMPARE(CheckMargin(PageSizeMode(mode), paper, width, height, margin), passes);
  }
};

// QTEST_MAIN creates the application object the widget tests need.
QTEST_MAIN(PageSettingControlsTest)
#include "page_setting_controls_uitest.moc"
