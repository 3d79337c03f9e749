// Start-up, the settings file through the window, the single-instance guard and the
// window's chrome.
#include <QAbstractButton>
#include <QLockFile>
#include <QShortcut>
#include <QSysInfo>
#include <QTest>

#include "app/ui/help_page.h"
#include "app/ui/program_entry.h"
#include "app/ui/single_instance_guard.h"
#include "imagelist/thumb_view_list_access.h"
#include "layout/ui/page_setting_controls.h"
#include "main_window_test_support.h"
#include "widgets/form_shadow.h"
#include "widgets/window_skin.h"

using namespace velliro;

// Most tests build their own WindowFixture, a temporary folder plus FakeDialogs, so settings files
// and window state do not carry from one test to the next.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Fusion is set once before any window exists, so the widths and grabbed images compared below
  // come from one style.
  void initTestCase() { UseProgramStyle(); }

  void FirstStartAndTheFileWrittenAtClose() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    QCOMPARE(w.objectName(), QStringLiteral("FrmVelliro"));
    // 812 x 516 is the size the mask, shadow and skin tests below also rely on.
    QCOMPARE(w.size(), QSize(812, 516));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.CurrentLanguage(), QStringLiteral("English"));
    QCOMPARE(f.Combo("ComboBoxSize")->currentText(), QStringLiteral("A4"));
    // 14 items are the entries of PaperSizeTable plus the picture-size and custom items, so the
    // table holds 12. That is why Size=12 and Size=13 select those two items further down.
    QCOMPARE(f.Combo("ComboBoxSize")->count(), 14);
    QCOMPARE(f.Combo("ComboBoxCop")->currentText(), QStringLiteral("JPEG"));
    QCOMPARE(f.Combo("ComboBoxPos")->currentIndex(), 4);
    QCOMPARE(f.Combo("ComboBoxMerge")->currentText(), QStringLiteral("None"));
    QVERIFY(!f.Get<QCheckBox>("CheckBoxHor")->isChecked());
    QVERIFY(!f.Get<QCheckBox>("CheckBoxNum")->isChecked());
    QCOMPARE(f.Margin()->Value(), 1.0);
    QCOMPARE(f.Spin("SpinEditQuality")->Value(), 20);
    QCOMPARE(f.Spin("SpinEditScale")->Value(), 100);
    // 595 x 842 is A4 in points, taken from the chosen paper. The width box stays disabled until
    // the custom size is chosen.
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 595);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 842);
    QVERIFY(!f.Widget("SpinEditWidth")->isEnabled());
    QCOMPARE(f.Get<QLabel>("LabelVer")->text(), QStringLiteral("V3.7.0.0"));
    const QString info = f.Get<QLabel>("LabelInfo")->text();
    // With no language files in the folder, the built-in texts stay, so the info line is not
    // English even though CurrentLanguage reports English. SavedLanguageIsAppliedAtStart copies
    // the files to get English texts.
    QVERIFY(info.startsWith(QStringLiteral("列表中共有 0 个图片，")));
    QVERIFY(info.endsWith(QStringLiteral("点击“添加图片”或“打开文件夹”按钮添加图片。")));
    QVERIFY(!QFile::exists(f.OptionsFile()));  // nothing is written before closing

    w.close();
    // The file is written at close in a fixed key order, so it is compared byte for byte. Cop=4
    // and Size=4 are the indices of JPEG and A4 checked above.
    QCOMPARE(f.ReadOptions(),
             QByteArray("[LANGUAGE]\nDefault=English\n[OPTION]\nCurPath=\nCop=4\nHor=0\nSize=4\n"
                        "Scale=100\nWidth=595\nHeight=842\nPos=4\nMerge=0\nMargin=1\n"
                        "JPEGQuality=20\nPageNumber=0\n"));
  }

  // The keep-original box comes from the file and goes back only when on; the count line
  // says how many pages the PDF will have and follows the tiling and size settings.
  void KeepOriginalBoxAndPageCount() {
    WindowFixture f;
    f.WriteOptions("[OPTION]\nKeepOriginal=1\n");
    TFrmVelliro& w = f.Open();
    QVERIFY(f.Get<QCheckBox>("CheckBoxKeep")->isChecked());
    QVERIFY(w.PageControls().ReadPageSettings().keep_original);
    QVERIFY(!f.Get<QLabel>("LabelInfo")->text().contains(QStringLiteral("PDF")));
    // UpdateListInfo is called right after the five entries are added, so the label counts them
    // before it is checked.
    for (int i = 0; i < 5; ++i) w.ImageList().AddEntry({u"a.png", 0, 0, 0, 0});
    w.UpdateListInfo();
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().endsWith(QStringLiteral("PDF 将有 5 页。")));
    // 2 x 2 tiling puts four pictures on a page, so five pictures need ceil(5 / 4) = 2 pages.
    f.Choose("ComboBoxMerge", 5);  // 2 x 2
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().endsWith(QStringLiteral("PDF 将有 2 页。")));
    // count() - 2 is the picture-size item, which ignores tiling and gives one page per picture
    // again.
    f.Choose("ComboBoxSize", f.Combo("ComboBoxSize")->count() - 2);  // one picture a page
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().endsWith(QStringLiteral("PDF 将有 5 页。")));
    w.close();
    // KeepOriginal is appended after PageNumber because it is on. The second fixture has no file,
    // so its box starts off.
    QVERIFY(f.ReadOptions().endsWith("PageNumber=0\nKeepOriginal=1\n"));

    WindowFixture off;
    off.Open();
    QVERIFY(!off.Get<QCheckBox>("CheckBoxKeep")->isChecked());
  }

  void CustomSizeFromTheFile() {
    WindowFixture f;
    // The margin is written with a decimal comma, 1,5, and read as 1.5. At close it is written
    // back with a point, as checked below.
    f.WriteOptions("[OPTION]\nSize=13\nWidth=500\nHeight=700\nMargin=1,5\n");
    f.Open();
    // Size=13 is the custom item. It enables both size boxes and hides the landscape box.
    QCOMPARE(f.Combo("ComboBoxSize")->currentText(), QStringLiteral("自定义"));
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 500);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 700);
    QVERIFY(f.Widget("SpinEditWidth")->isEnabled());
    QVERIFY(f.Widget("SpinEditHeight")->isEnabled());
    QVERIFY(f.Widget("CheckBoxHor")->isHidden());
    QCOMPARE(f.Margin()->Value(), 1.5);
    f.SaveScreenshot(QStringLiteral("main_window_custom"));
    f.window->close();
    const QByteArray saved = f.ReadOptions();
    QVERIFY(saved.contains("\nWidth=500\nHeight=700\n"));
    QVERIFY(saved.contains("\nMargin=1.5\n"));
  }

  void PictureSizeModeFromTheFile() {
    WindowFixture f;
    // Size=12 is the picture-size item. It shows the scale box, hides the position, merge and
    // landscape controls, and narrows the size list to 116 pixels.
    f.WriteOptions("[OPTION]\nSize=12\nScale=50\n");
    f.Open();
    QCOMPARE(f.Combo("ComboBoxSize")->currentText(), QStringLiteral("第一幅图片尺寸"));
    QVERIFY(f.Widget("SpinEditScale")->isVisible());
    QVERIFY(f.Widget("LabelScale")->isVisible());
    for (const char* hidden : {"LabelPos", "ComboBoxPos", "LabelMerge", "ComboBoxMerge",
                               "CheckBoxHor", "LabelLandscape"}) {
      QVERIFY2(f.Widget(hidden)->isHidden(), hidden);
    }
    QCOMPARE(f.Widget("ComboBoxSize")->width(), 116);
    // With no pictures there is nothing to measure, so width and height read 1.
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 1);  // empty list
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 1);
    f.SaveScreenshot(QStringLiteral("main_window_picture_size"));
  }

  void GarbageFallsBackToDefaults() {
    WindowFixture f;
    // Each value is out of range or cannot be parsed, and each falls back to its first-start
    // default. The one exception is the empty language name.
    f.WriteOptions(
        "[LANGUAGE]\nDefault=\n[OPTION]\nCop=99\nSize=-1\nHor=maybe\nScale=abc\n"
        "Width=0\nHeight=x\nPos=9\nMerge=16\nMargin=1.2.3\nJPEGQuality=\n"
        "PageNumber=on\n");
    f.Open();
    QCOMPARE(f.Combo("ComboBoxCop")->currentIndex(), 4);
    QCOMPARE(f.Combo("ComboBoxSize")->currentIndex(), 4);
    QCOMPARE(f.Combo("ComboBoxPos")->currentIndex(), 4);
    QCOMPARE(f.Combo("ComboBoxMerge")->currentIndex(), 0);
    QCOMPARE(f.Spin("SpinEditScale")->Value(), 100);
    QCOMPARE(f.Margin()->Value(), 1.0);
    QCOMPARE(f.Spin("SpinEditQuality")->Value(), 20);
    QVERIFY(!f.Get<QCheckBox>("CheckBoxHor")->isChecked());
    QVERIFY(!f.Get<QCheckBox>("CheckBoxNum")->isChecked());
    f.window->close();
    // The default language is kept as stored: an empty name is a name.
    const QByteArray saved = f.ReadOptions();
    QVERIFY(saved.contains("[LANGUAGE]\nDefault=\n"));
    // Width=0 and Height=x do not survive: A4's 595 x 842 is written back.
    QVERIFY(saved.contains("\nWidth=595\nHeight=842\n"));
  }

  void SavedLanguageIsAppliedAtStart() {
    WindowFixture f;
    // The shipped language files beside the program.
    const QDir shipped(
        QDir::cleanPath(QStringLiteral(VELLIRO_TEST_DATA "/../../resources/Languages")));
    // Lug.idx is checked first, so a missing resource folder fails here rather than as a wrong
    // caption later.
    QVERIFY(shipped.exists(QStringLiteral("Lug.idx")));
    QDir(f.folder.path()).mkdir(QStringLiteral("Languages"));
    for (const QString& name : shipped.entryList(QDir::Files)) {
      QVERIFY(QFile::copy(shipped.filePath(name), f.folder.filePath("Languages/" + name)));
    }
    f.WriteOptions("[LANGUAGE]\nDefault=English\n[OPTION]\nSize=13\n");
    TFrmVelliro& w = f.Open();
    QCOMPARE(w.CurrentLanguage(), QStringLiteral("English"));
    QCOMPARE(f.Get<QAbstractButton>("BtnConvert")->text(), QStringLiteral("Convert"));
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().startsWith(QStringLiteral("The list holds 0")));
    // Index 13 is the custom item. Loading the English texts must not reset the chosen item.
    QCOMPARE(f.Combo("ComboBoxSize")->currentIndex(), 13);  // kept across the switch
    QVERIFY(f.Get<QLabel>("ImageLanguage")->pixmap().toImage() !=
            QImage());  // the flag of the language
    QVERIFY(!w.mask().isEmpty());
    f.SaveScreenshot(QStringLiteral("main_window_english"));
    w.close();
    QVERIFY(f.ReadOptions().startsWith("[LANGUAGE]\nDefault=English\n"));
  }

  void SecondInstanceIsRefused() {
    QTemporaryDir dir;
    // The lock lives in a temporary folder, so the test never meets the lock of a copy of the
    // program running elsewhere on the machine.
    const QString lock = dir.filePath(QStringLiteral("QUORVAN_Velliro"));
    SingleInstanceGuard first(lock);
    QVERIFY(first.TryAcquire());

    FakeDialogs dialogs;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A refused start returns 0. It shows one information message through the fake, opens no
    // window and writes no Options.ini.
    QCOMPARE(RunVelliro(*app, dialogs, AppEnvironment::InFolder(dir.path()), lock), 0);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("The software is already running!"));
    QCOMPARE(dialogs.messages[0].caption, QStringLiteral("Information"));
    QVERIFY(dialogs.messages[0].icon == MessageIcon::None);
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(w->objectName() != "FrmVelliro");
    QVERIFY(first.TryAcquire());  // the first copy keeps its lock
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Options.ini"))));
  }

  void LockOfACrashedCopyIsTakenOver() {
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("QUORVAN_Velliro"));
    {
      // What a copy that died leaves behind: a lock naming a process that is gone.
      QFile stale(lock);
      QVERIFY(stale.open(QIODevice::WriteOnly));
      stale.write("2147480000\nvelliro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // The guard is built after the block closes the file, so the stale lock is complete on disk
    // before TryAcquire reads it.
    SingleInstanceGuard guard(lock);
    QVERIFY(guard.TryAcquire());
  }

  void SkinShapeAndShadow() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    const QRegion shape = w.mask();
    QVERIFY(!shape.contains(QPoint(0, 0)));  // the first row and column are cut
    QVERIFY(!shape.contains(QPoint(1, 1)));  // rounded corner
    QVERIFY(!shape.contains(QPoint(810, 1)));
    QVERIFY(!shape.contains(QPoint(811, 515)));
    // (6, 1) is inside while (1, 1) is not, so the corner rounding spans several pixels along the
    // top row. (810, 258) shows the right edge loses only its last column.
    QVERIFY(shape.contains(QPoint(6, 1)));
    QVERIFY(shape.contains(QPoint(400, 258)));
    QVERIFY(shape.contains(QPoint(810, 258)));

    TFormShadow* shadow = w.Shadow();
    QVERIFY(shadow != nullptr);
    QVERIFY(shadow->isVisible());
    // The shadow is a separate window 16 pixels larger on each side. Its image is therefore 844 x
    // 548, and x = 15 lies one pixel left of the form, which starts at x = 16.
    QCOMPARE(shadow->geometry(), w.geometry().adjusted(-16, -16, 16, 16));
    const QImage& glow = shadow->Image();
    QCOMPARE(glow.size(), QSize(812 + 32, 516 + 32));
    QCOMPARE(qAlpha(glow.pixel(400, 300)), 0);  // nothing under the form
    QCOMPARE(qAlpha(glow.pixel(0, 0)), 0);      // beyond the blur's reach
    const QRgb edge = glow.pixel(15, 300);      // just outside the left edge
    QVERIFY(qAlpha(edge) > 60);
    // Premultiplied colour (74, 121, 161).
    QVERIFY(qAbs(qBlue(edge) - 161 * qAlpha(edge) / 255) <= 1);
    QVERIFY(qAbs(qRed(edge) - 74 * qAlpha(edge) / 255) <= 1);

    w.showMinimized();
    // QTRY waits because the shadow follows the window's state changes through events, not at
    // once.
    QTRY_VERIFY(!shadow->isVisible());
    w.showNormal();
    QTRY_VERIFY(shadow->isVisible());
    w.move(w.pos() + QPoint(30, 20));
    QTRY_COMPARE(shadow->geometry(), w.geometry().adjusted(-16, -16, 16, 16));
    w.close();
    // Closing destroys the shadow, and Shadow() then returns null.
    QVERIFY(w.Shadow() == nullptr);  // destroyed with the close
  }

  void NinePieceSkinKeepsCornersAndStretchesTheMiddle() {
    // A face smaller than the window: corners copied, the top band's slice stretched.
    QImage face(400, 300, QImage::Format_RGB32);
    face.fill(Qt::gray);
    face.setPixel(0, 0, qRgb(255, 0, 0));      // top-left block
    face.setPixel(399, 299, qRgb(0, 255, 0));  // bottom-right corner
    for (int y = 0; y < 130; ++y) {
      for (int x = 266; x < 281; ++x) face.setPixel(x, y, qRgb(0, 0, 255));  // top slice
    }
    QImage canvas;
    // ApplyWindowSkin takes the height before the width, so 516, 812 yields an 812 x 516 canvas.
    ApplyWindowSkin(nullptr, canvas, face, 516, 812);
    QCOMPARE(canvas.size(), QSize(812, 516));
    QCOMPARE(canvas.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(canvas.pixel(811, 515), qRgb(0, 255, 0));
    // (600, 60) lies in the top band of the wider canvas, so it must come from the blue columns
    // the test takes as the stretched slice. Copied corners keep the red and green pixels at their
    // own ends.
    QCOMPARE(canvas.pixel(600, 60), qRgb(0, 0, 255));
    // The middle is filled from the gray face.
    QCOMPARE(canvas.pixel(400, 300), QColor(Qt::gray).rgb());
  }

  void HeaderDragsMinimizesAndCloses() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    const QPoint start = w.pos();
    QWidget* header = f.Widget("LabelMove");
    // Pressing at (300, 50) and moving to (340, 80) must move the window by the same 40, 30.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(300, 50));
    QTest::mouseMove(header, QPoint(340, 80));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(340, 80));
    QCOMPARE(w.pos(), start + QPoint(40, 30));
    QTest::mouseClick(f.Widget("BtnSysMinSize"), Qt::LeftButton);
    QTRY_VERIFY(w.isMinimized());
    w.showNormal();
    QTest::mouseClick(f.Widget("BtnSysClose"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // Closing through the header button also writes the settings file.
    QVERIFY(QFile::exists(f.OptionsFile()));
  }

  void HelpAddresses() {
    QCOMPARE(HelpAddress(QStringLiteral("Chinese")),
             QStringLiteral("https://velliro.app/help/zh/"));
    // Every other language, also one that differs only in case, gets the stored address.
    QCOMPARE(HelpAddress(QStringLiteral("English")),
             QStringLiteral("https://velliro.app/help/en/"));
    QCOMPARE(HelpAddress(QStringLiteral("chinese")),
             QStringLiteral("https://velliro.app/help/en/"));
    // A blank language name is refused, so no page is opened.
    QVERIFY(!OpenHelpPage(QStringLiteral("  ")));
  }

  void KeyboardReachesEveryButton() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // One entry, whose file does not exist, gives the list content before tabbing.
    w.ImageList().AddEntry({"/nowhere/a.png", 0, 0, 10, 10});

    // Tab walks the header, then the list.
    f.Widget("BtnOpenFiles")->setFocus(Qt::TabFocusReason);
    QStringList walked{QApplication::focusWidget()->objectName()};
    // Five Tab presses from BtnOpenFiles must pass through the header buttons and the language
    // label, then end on the list.
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, (QStringList{"BtnOpenFiles", "BtnOpenFolder", "BtnConvert", "BtnHelp",
                                  "LabelLanguage", "ThumbView"}));

    // Keys of the header's buttons, wherever the focus is.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.dialogs.openAsked, 1);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.dialogs.folderAsked, 1);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.saveAsked, 1);
    // Ctrl+S and Ctrl+Return both reach the save dialog, so the count goes 1 then 2.
    QTest::keyClick(&w, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.dialogs.saveAsked, 2);
    // A focused button takes Enter and Space.
    f.Widget("BtnOpenFiles")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Widget("BtnOpenFiles"), Qt::Key_Return);
    // QTRY allows the key-triggered click to arrive after keyClick returns.
    QTRY_COMPARE(f.dialogs.openAsked, 2);
    QTest::keyClick(f.Widget("BtnOpenFiles"), Qt::Key_Space);
    QTRY_COMPARE(f.dialogs.openAsked, 3);
    bool helpKey = false;
    for (QShortcut* s : w.findChildren<QShortcut*>()) {
      // Help is checked through its QShortcut's key and name, not by pressing F1.
      helpKey = helpKey || (s->key() == QKeySequence(Qt::Key_F1) &&
                            s->objectName() == QStringLiteral("ShortcutBtnHelp"));
    }
    QVERIFY(helpKey);
    // The focus is drawn on the dark header.
    f.Widget("BtnConvert")->setFocus(Qt::TabFocusReason);
    const QImage focused = f.Widget("BtnConvert")->grab().toImage();
    f.Widget("ThumbView")->setFocus(Qt::TabFocusReason);
    // The button grabbed while focused must differ from the same button after focus moves to the
    // list.
    QVERIFY(focused != f.Widget("BtnConvert")->grab().toImage());
  }

  void HintForCompressionsThatStoreColourUncompressed() {
    WindowFixture f;
    f.Open();
    QVERIFY(f.Widget("ComboBoxCop")->toolTip().isEmpty());  // JPEG
    // Indices 1 to 3 carry the hint, while JPEG at index 4 and index 5 leave the tooltip empty.
    for (int i : {1, 2, 3}) {
      f.Choose("ComboBoxCop", i);
      QCOMPARE(f.Widget("ComboBoxCop")->toolTip(),
               QStringLiteral("选择此压缩方式时，彩色和灰度图片将不压缩保存。"));
    }
    f.Choose("ComboBoxCop", 5);
    QVERIFY(f.Widget("ComboBoxCop")->toolTip().isEmpty());
  }

  void ScreenshotOfTheFirstStart() {
    WindowFixture f;
    f.Open();
    f.SaveScreenshot(QStringLiteral("main_window_paper"));
    // The file must exist under the build folder after SaveScreenshot.
    QVERIFY(QFile::exists(QStringLiteral(VELLIRO_BINARY_DIR "/screenshots/main_window_paper.png")));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_uitest.moc"
