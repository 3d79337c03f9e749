// The convert button: refusals, the save dialog, a real run on the worker thread, a
// failing run, and cancelling by button and by closing the window.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "imagelist/thumb_view_list_access.h"
#include "layout/ui/convert_command.h"
#include "main_window_test_support.h"

using namespace velliro;

namespace {

// Names of every control the run disables.
const char* const kSwitched[] = {
    "BtnOpenFiles",   "BtnOpenFolder", "BtnConvert",    "ComboBoxSize",    "SpinEditScale",
    "SpinEditMargin", "CheckBoxNum",   "ComboBoxCop",   "SpinEditQuality", "ComboBoxPos",
    "ComboBoxMerge",  "BtnPrev",       "EditTitle",     "EditAuthor",      "EditSubject",
    "EditKeywords",   "CheckBoxHor",   "SpinEditWidth", "SpinEditHeight", "CheckBoxKeep"};

QMap<QString, bool> EnabledStates(const WindowFixture& f) {
  QMap<QString, bool> states;
  for (const char* name : kSwitched) states[name] = f.Widget(name)->isEnabled();
  return states;
}

QString MakePicture(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = dir.filePath(name);
  image.save(path);
  return path;
}

void AddPictures(TFrmVelliro& w, const QString& file, int count) {
  for (int i = 0; i < count; ++i) w.ImageList().AddEntry({file.toStdU16String(), 0, 0, 0, 0});
}

ConvertCommand::Outcome WaitForRun(TFrmVelliro& w) {
  QSignalSpy finished(&w.Convert(), &ConvertCommand::Finished);
  if (!w.Convert().IsRunning() && finished.isEmpty()) qFatal("no run was started");
  if (!finished.wait(120000)) qFatal("the run did not end");
  return finished.first().first().value<ConvertCommand::Outcome>();
}

}  // namespace

class ConvertCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseProgramStyle();
    qRegisterMetaType<ConvertCommand::Outcome>();
  }

  void EmptyListIsRefused() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("请先选择图片文件，然后进行转换。"));
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("提示"));
    QVERIFY(f.dialogs.messages[0].icon == MessageIcon::Information);
    QCOMPARE(f.dialogs.saveAsked, 0);
    QVERIFY(!w.Convert().IsRunning());
  }

  void TooLargeAMarginIsRefused() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.ImageList().AddEntry({"/nowhere/a.png", 0, 0, 10, 10});
    f.Margin()->setValue(10.0);  // A4: 595 - 567 leaves 28 points
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("边距过大，请修改。"));
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("提示"));
    QCOMPARE(f.dialogs.saveAsked, 0);
  }

  void CancelledSaveDialogChangesNothing() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.ImageList().AddEntry({"/nowhere/a.png", 0, 0, 10, 10});
    const auto before = EnabledStates(f);
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(f.dialogs.saveAsked, 1);
    QCOMPARE(f.dialogs.saveTitle, QStringLiteral("另存为"));
    QCOMPARE(f.dialogs.saveFilter, QStringLiteral("Adobe PDF (*.pdf)"));
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(!w.Convert().IsRunning());
    QVERIFY(f.Widget("PanelState")->isHidden());
    QCOMPARE(EnabledStates(f), before);
  }

  void SuccessfulRunWritesThePdf() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    const QString red = MakePicture(f.folder, "red.png", {120, 80}, Qt::red);
    const QString blue = MakePicture(f.folder, "blue.png", {60, 90}, Qt::blue);
    AddPictures(w, red, 2);
    AddPictures(w, blue, 1);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("相册.pdf"));

    QSignalSpy progress(f.Get<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QVERIFY(f.Widget("PanelState")->isVisible());
    for (bool enabled : EnabledStates(f)) QVERIFY(!enabled);
    for (const char* usable : {"ThumbView", "BtnHelp", "BtnSysClose", "BtnSysMinSize"}) {
      QVERIFY2(f.Widget(usable)->isEnabled(), usable);
    }
    QCOMPARE(f.Get<QLabel>("LabelWait")->text(), QStringLiteral("正在创建PDF......"));
    QCOMPARE(f.Get<QProgressBar>("ProgressBar1")->maximum(), 3);
    f.SaveScreenshot(QStringLiteral("main_window_converting"));

    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Success);
    QCOMPARE(f.Get<QProgressBar>("ProgressBar1")->value(), 3);
    QList<int> steps;  // reset to 0, then one step per picture
    for (const QList<QVariant>& change : progress) steps << change.first().toInt();
    QCOMPARE(steps, (QList<int>{0, 1, 2, 3}));
    QVERIFY(f.Widget("PanelState")->isHidden());
    QVERIFY(f.Widget("BtnConvert")->isEnabled());
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages[0].text,
             f.dialogs.saveAnswer + QStringLiteral("\nPDF文件创建成功。"));
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("提示"));

    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), f.dialogs.saveAnswer});
    QVERIFY(qpdf.waitForFinished(60000));
    QCOMPARE(qpdf.exitCode(), 0);
    QCOMPARE(qpdf.readAllStandardOutput().trimmed(), QByteArray("3"));
  }

  void PicturesAddedByTheButtonSetThePictureSize() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    f.Choose("ComboBoxSize", 12);
    f.Margin()->setValue(0.0);
    f.dialogs.openAnswer = {MakePicture(f.folder, "b.png", {300, 200}, Qt::blue),
                            MakePicture(f.folder, "a.png", {40, 30}, Qt::red)};
    QTest::mouseClick(f.Widget("BtnOpenFiles"), Qt::LeftButton);
    QTRY_COMPARE(w.ImageList().Count(), 2);
    // Sorted by name, so the first entry is a.png.
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 40);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 30);
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().startsWith(QStringLiteral("列表中共有 2 个图片")));
    QCOMPARE(w.CurPath().chopped(w.CurPath().endsWith('/') ? 1 : 0), f.folder.path());
    f.SaveScreenshot(QStringLiteral("main_window_with_pictures"));
  }

  void FailingRunRestoresTheControls_data() {
    QTest::addColumn<int>("sizeIndex");
    QTest::newRow("paper") << 4;
    QTest::newRow("custom") << 13;
  }
  void FailingRunRestoresTheControls() {
    QFETCH(int, sizeIndex);
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    f.Choose("ComboBoxSize", sizeIndex);
    AddPictures(w, MakePicture(f.folder, "a.png", {50, 50}, Qt::green), 2);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("missing/folder/out.pdf"));
    const auto before = EnabledStates(f);

    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Failure);
    QCOMPARE(EnabledStates(f), before);
    QVERIFY(f.Widget("PanelState")->isHidden());
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("保存文件时发生错误。"));
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("错误"));
    QVERIFY(f.dialogs.messages[0].icon == MessageIcon::Error);
  }

  void OutputThatIsAPictureIsRefusedBeforeTheRun() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    const QString picture = MakePicture(f.folder, "a.png", {50, 50}, Qt::green);
    AddPictures(w, MakePicture(f.folder, "b.png", {50, 50}, Qt::red), 1);
    AddPictures(w, picture, 1);
    const QString link = f.folder.filePath(QStringLiteral("link.pdf"));
    QVERIFY(QFile::link(picture, link));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    for (const QString& answer : {picture, link}) {
      f.dialogs.messages.clear();
      f.dialogs.saveAnswer = answer;
      QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
      QVERIFY(!w.Convert().IsRunning());
      QVERIFY(f.Widget("PanelState")->isHidden());
      QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
      const QString text = f.dialogs.messages[0].text;
      QVERIFY2(text.contains(QDir::toNativeSeparators(answer)), qPrintable(text));
      QVERIFY2(text.contains(QDir::toNativeSeparators(picture)), qPrintable(text));
      QVERIFY(text.endsWith(QStringLiteral("保存文件时发生错误。")));
      QVERIFY(f.dialogs.messages[0].icon == MessageIcon::Error);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), original);
      file.close();
    }
  }

  void RunWithNothingReadableFailsAndKeepsTheFile() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    const QString broken = f.folder.filePath(QStringLiteral("broken.png"));
    {
      QFile bad(broken);
      QVERIFY(bad.open(QIODevice::WriteOnly));
      bad.write("not a picture");
    }
    AddPictures(w, broken, 2);
    const QString out = f.folder.filePath(QStringLiteral("out.pdf"));
    {
      QFile old(out);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("the earlier file");
    }
    f.dialogs.saveAnswer = out;
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Failure);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("保存文件时发生错误。"));
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the earlier file"));
  }

  void CancelKeepsTheExistingFile() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.Convert().SetThreads(1);
    AddPictures(w, MakePicture(f.folder, "big.png", {1500, 1500}, Qt::darkCyan), 200);
    const QString out = f.folder.filePath(QStringLiteral("out.pdf"));
    {
      QFile old(out);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("the earlier file");
    }
    f.dialogs.saveAnswer = out;
    const auto before = EnabledStates(f);
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QTest::mouseClick(f.Get<QPushButton>("BtnCancelConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Cancelled);
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(EnabledStates(f), before);
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the earlier file"));
    const QStringList left = QDir(f.folder.path()).entryList(QDir::Files);
    QCOMPARE(left, (QStringList{"big.png", "out.pdf"}));
  }

  void AddingWaitsForTheRun() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.Convert().SetThreads(1);
    AddPictures(w, MakePicture(f.folder, "big.png", {1500, 1500}, Qt::darkCyan), 200);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out.pdf"));
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QTest::keyClick(f.Widget("ThumbView"), Qt::Key_Insert);
    QCOMPARE(f.dialogs.openAsked, 0);  // the panel belongs to the run
    w.Convert().Cancel();
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Cancelled);
    QTest::keyClick(f.Widget("ThumbView"), Qt::Key_Insert);
    QCOMPARE(f.dialogs.openAsked, 1);
  }

  void ClosingDuringARunCancelsAndWaits() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.Convert().SetThreads(1);
    AddPictures(w, MakePicture(f.folder, "big.png", {1500, 1500}, Qt::darkCyan), 200);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out.pdf"));
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QVERIFY(w.Convert().IsRunning());
    w.close();
    QVERIFY(!w.Convert().IsRunning());
    QVERIFY(!QFile::exists(f.dialogs.saveAnswer));
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(QFile::exists(f.OptionsFile()));
  }
};

QTEST_MAIN(ConvertCommandTest)
#include "convert_command_uitest.moc"
