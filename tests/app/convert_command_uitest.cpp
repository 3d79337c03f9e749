// The convert button: refusals, the save dialog, a real run on the worker thread, a
// failing run, and cancelling by button and by closing the window.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "imagelist/entry_properties_dialog.h"
#include "imagelist/image_list_actions.h"
#include "imagelist/picture_fixtures.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumb_view_list_access.h"
#include "imagelist/thumbnail_loader.h"
#include "layout/ui/convert_command.h"
#include "main_window_test_support.h"
#include "preview/frm_preview.h"
#include "preview/frm_preview_pdf.h"
#include "preview/picture_view.h"

using namespace velliro;

namespace {

// Names of every control the run disables.
const char* const kSwitched[] = {
    "BtnOpenFiles",   "BtnOpenFolder", "BtnConvert",    "ComboBoxSize",    "SpinEditScale",
    "SpinEditMargin", "CheckBoxNum",   "ComboBoxCop",   "SpinEditQuality", "ComboBoxPos",
    "ComboBoxMerge",  "BtnPrev",       "EditTitle",     "EditAuthor",      "EditSubject",
    "EditKeywords",   "CheckBoxHor",   "SpinEditWidth", "SpinEditHeight",  "CheckBoxKeep"};

// Records the enabled flag of every switched control, so a run's before and after states can be
// compared as one map.
QMap<QString, bool> EnabledStates(const WindowFixture& f) {
  QMap<QString, bool> states;
  for (const char* name : kSwitched) states[name] = f.Widget(name)->isEnabled();
  return states;
}

// Writes a picture of one colour, in the format given by the file suffix; whether the save
// succeeded is not checked.
QString MakePicture(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = dir.filePath(name);
  image.save(path);
  return path;
}

void AddPictures(TFrmVelliro& w, const QString& file, int count) {
  // Each pass appends one entry, so the same file can appear several times in the list.
  for (int i = 0; i < count; ++i) w.ImageList().AddEntry({file.toStdU16String(), 0, 0, 0, 0});
}

ConvertCommand::Outcome WaitForRun(TFrmVelliro& w) {
  // The spy is created before waiting. If nothing is running and no Finished was caught, no run
  // was ever started, and that is fatal.
  QSignalSpy finished(&w.Convert(), &ConvertCommand::Finished);
  if (!w.Convert().IsRunning() && finished.isEmpty()) qFatal("no run was started");
  // Up to two minutes are allowed. The first argument of the first Finished signal is the outcome.
  if (!finished.wait(120000)) qFatal("the run did not end");
  return finished.first().first().value<ConvertCommand::Outcome>();
}

// 'r', 'g' or 'b' for the channel that clearly leads, else '?'.
char Dominant(QRgb c) {
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  // A channel leads only when it beats both others by more than 60: (255, 0, 0) gives 'r', while a
  // mid grey gives '?'.
  if (r > g + 60 && r > b + 60) return 'r';
  if (g > r + 60 && g > b + 60) return 'g';
  if (b > r + 60 && b > g + 60) return 'b';
  return '?';
}

// The leading channel at the middle of each page of a PDF, rendered by pdftoppm.
QString PageColours(const QString& pdf, int pages, const QString& work) {
  QString colours;
  for (int page = 1; page <= pages; ++page) {
    const QString prefix = work + QStringLiteral("/page") + QString::number(page);
    QProcess render;
    // Renders one page at 72 dpi to prefix.png. -singlefile keeps the page number out of the file
    // name.
    render.start(QStringLiteral("pdftoppm"),
                 {"-png", "-r", "72", "-singlefile", "-f", QString::number(page), "-l",
                  QString::number(page), pdf, prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
      return QStringLiteral("render failed");
    const QImage image(prefix + QStringLiteral(".png"));
    // '!' marks a page image that could not be loaded. Each page adds one character, so pages red,
    // red, blue give "rrb".
    colours += image.isNull() ? '!' : Dominant(image.pixel(image.width() / 2, image.height() / 2));
  }
  return colours;
}

int PageCount(const QString& pdf) {
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf});
  // -1 on timeout; output that does not parse as a number gives 0.
  if (!qpdf.waitForFinished(60000)) return -1;
  return qpdf.readAllStandardOutput().trimmed().toInt();
}

}  // namespace

class ConvertCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseProgramStyle();
    // Registered so QSignalSpy can store the Outcome argument of Finished.
    qRegisterMetaType<ConvertCommand::Outcome>();
  }

  void EmptyListIsRefused() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    // With an empty list the click shows one notice and never asks for a file name.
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
    // The save answer is left unset here, and the dialog counts as cancelled.
    const auto before = EnabledStates(f);
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(f.dialogs.saveAsked, 1);
    QCOMPARE(f.dialogs.saveTitle, QStringLiteral("另存为"));
    QCOMPARE(f.dialogs.saveFilter, QStringLiteral("Adobe PDF (*.pdf)"));
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(!w.Convert().IsRunning());
    QVERIFY(f.Widget("PanelState")->isHidden());
    // Cancelling the dialog leaves every control as it was.
    QCOMPARE(EnabledStates(f), before);
  }

  void SuccessfulRunWritesThePdf() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    // Three entries, two red and one blue, so the bar's maximum is 3.
    const QString red = MakePicture(f.folder, "red.png", {120, 80}, Qt::red);
    const QString blue = MakePicture(f.folder, "blue.png", {60, 90}, Qt::blue);
    AddPictures(w, red, 2);
    AddPictures(w, blue, 1);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("相册.pdf"));

    // The spy sees every value change of the bar, including its reset when the run starts.
    QSignalSpy progress(f.Get<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QVERIFY(f.Widget("PanelState")->isVisible());
    for (bool enabled : EnabledStates(f)) QVERIFY(!enabled);
    // These stay usable during a run: the list view, help, close and minimise.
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
    // The success text is the saved path, a newline, then the success sentence.
    QCOMPARE(f.dialogs.messages[0].text,
             f.dialogs.saveAnswer + QStringLiteral("\nPDF文件创建成功。"));
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("提示"));

    // qpdf counts the pages of the written file: one per picture.
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), f.dialogs.saveAnswer});
    QVERIFY(qpdf.waitForFinished(60000));
    QCOMPARE(qpdf.exitCode(), 0);
    QCOMPARE(qpdf.readAllStandardOutput().trimmed(), QByteArray("3"));
  }

  void PicturesAddedByTheButtonSetThePictureSize() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    // With the picture-size item, the page fields follow the first entry.
    f.Choose("ComboBoxSize", kPictureSizeItem);
    f.Margin()->setValue(0.0);
    // b.png is offered first, but the list sorts by name.
    f.dialogs.openAnswer = {MakePicture(f.folder, "b.png", {300, 200}, Qt::blue),
                            MakePicture(f.folder, "a.png", {40, 30}, Qt::red)};
    QTest::mouseClick(f.Widget("BtnOpenFiles"), Qt::LeftButton);
    QTRY_COMPARE(w.ImageList().Count(), 2);
    // Sorted by name, so the first entry is a.png.
    QCOMPARE(f.Spin("SpinEditWidth")->Value(), 40);
    QCOMPARE(f.Spin("SpinEditHeight")->Value(), 30);
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().startsWith(QStringLiteral("列表中共有 2 个图片")));
    // CurPath may end in a slash, so it is compared without one to the pictures' folder.
    QCOMPARE(w.CurPath().chopped(w.CurPath().endsWith('/') ? 1 : 0), f.folder.path());
    f.SaveScreenshot(QStringLiteral("main_window_with_pictures"));
  }

  void UndoBringsBackTheListThePageSizeAndWhatIsConverted() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Item 12 is the picture-size item, so the fields follow the first entry.
    f.Choose("ComboBoxSize", 12);
    f.Margin()->setValue(0.0);
    f.dialogs.openAnswer = {MakePicture(f.folder, "b.png", {300, 200}, Qt::blue),
                            MakePicture(f.folder, "a.png", {40, 30}, Qt::red)};
    QTest::mouseClick(f.Widget("BtnOpenFiles"), Qt::LeftButton);
    QTRY_COMPARE(w.ImageList().Count(), 2);
    auto* view = f.Get<TThumbView>("ThumbView");
    const auto size = [&] {
      return QSize(f.Spin("SpinEditWidth")->Value(), f.Spin("SpinEditHeight")->Value());
    };
    const auto order = [&] {
      QString names;
      for (int i = 0; i < w.ImageList().Count(); ++i)
        names += QString::fromStdString(view->Model().At(i).path).right(5);
      return names;
    };
    QCOMPARE(size(), QSize(40, 30));
    // The layout preview draws the page with the fields' size (small pages stay unreduced).
    QTest::mouseClick(f.Widget("BtnPrev"), Qt::LeftButton);
    QTRY_VERIFY(FrmPreviewPDF() != nullptr);
    const auto preview = [] {
      return QSize(FrmPreviewPDF()->Grid().page_width, FrmPreviewPDF()->Grid().page_height);
    };

    // Sort, turn, delete and clear, each undone by key and menu: the fields follow.
    QTest::mouseClick(f.Widget("BtnDescend"), Qt::LeftButton);
    // A descending sort puts b.png first, and the fields take its 300 x 200.
    QCOMPARE(order(), QString("b.pnga.png"));
    QCOMPARE(size(), QSize(300, 200));
    view->Model().Select(0);
    // Turning the selected b.png by 270 degrees swaps the fields to 200 x 300.
    w.ListActions().PM_R270->trigger();
    QCOMPARE(size(), QSize(200, 300));
    f.dialogs.yesNoAnswer = true;
    // Deleting after a yes answer leaves only a.png at 40 x 30.
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(size(), QSize(40, 30));
    w.ListActions().PM_DelAllClick();
    QCOMPARE(w.ImageList().Count(), 0);
    // Each undo takes back one step, newest first: the clear, then the delete, then the turn, then
    // the sort.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(order(), QString("a.png"));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(size(), QSize(200, 300));
    w.ListActions().PM_UndoClick();
    QCOMPARE(size(), QSize(300, 200));
    // The open layout preview follows each undo as well.
    QCOMPARE(preview(), QSize(300, 200));
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().startsWith(QStringLiteral("列表中共有 2 个图片")));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(order(), QString("a.pngb.png"));
    QCOMPARE(size(), QSize(40, 30));
    QCOMPARE(preview(), QSize(40, 30));
    // The preview is closed and the main window made active again before its next shortcut.
    FrmPreviewPDF()->close();
    QTRY_VERIFY(FrmPreviewPDF() == nullptr);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Redo reapplies the sort and gives 300 x 200; the following Ctrl+Z takes it back.
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(size(), QSize(300, 200));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);

    // A text field keeps Ctrl+Z for its own text.
    auto* title = f.Get<QLineEdit>("EditTitle");
    title->setFocus();
    QTest::keyClicks(title, "x");
    // Ctrl+Z removes the typed x from the field, and the list order is untouched.
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(order(), QString("a.pngb.png"));
    QVERIFY(title->text().isEmpty());

    // The run takes the list as it is when it starts; later steps do not reach it.
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out.pdf"));
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    // Redone after the click, while the run goes on. The view shows b first, but the PDF keeps the
    // order from the start: red a.png, then blue b.png.
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);  // sorted downwards again
    QCOMPARE(order(), QString("b.pnga.png"));
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Success);
    QCOMPARE(PageCount(f.dialogs.saveAnswer), 2);
    QCOMPARE(PageColours(f.dialogs.saveAnswer, 2, f.folder.path()), QString("rb"));
  }

  void PathsHoldingDoubleColonsShowPreviewAndConvertTheirFrame() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    f.Choose("ComboBoxSize", 12);
    f.Margin()->setValue(0.0);
    // A folder with a double colon in its name, so the paths hold "::" in both the folder and the
    // file names.
    QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("a::1")));
    const QDir folder(f.folder.filePath(QStringLiteral("a::1")));
    // Frames red, green, blue; then a picture whose name ends in "::2" before its suffix.
    const QString frames = test::WriteFrames(folder, QStringLiteral("scan::2.tif"), 3);
    const QString plain = MakePicture(f.folder, QStringLiteral("a::1/z::2.png"), {24, 16}, Qt::red);
    f.dialogs.openAnswer = {plain, frames};
    QTest::mouseClick(f.Widget("BtnOpenFiles"), Qt::LeftButton);
    // Three frames of the TIFF plus the plain picture make four entries.
    QTRY_COMPARE(w.ImageList().Count(), 4);

    auto* view = f.Get<TThumbView>("ThumbView");
    QString shown;
    for (int i = 0; i < 4; ++i) {
      // The first three entries share the TIFF and differ by frame 0, 1, 2; the fourth is the
      // plain picture.
      QCOMPARE(QString::fromStdString(w.ImageList().Entry(i).file.string()),
               i < 3 ? frames : plain);
      QCOMPARE(w.ImageList().Entry(i).frame, i < 3 ? i : 0);
      view->LoadNow(i);
      // LoadNow makes the thumbnail ready before it is read.
      QCOMPARE(view->Loader().StateOf(view->Model().KeyOf(i)), ThumbnailLoader::State::Ready);
      const QImage thumb = view->Loader().Picture(view->Model().KeyOf(i));
      shown += Dominant(thumb.pixel(thumb.width() / 2, thumb.height() / 2));
      QCOMPARE(w.ImageList().FullPixelSize(i).width, 24);
    }
    QCOMPARE(shown, QString("rgbr"));
    // Entry 1's caption is its one-based frame number, then the file name.
    QCOMPARE(QString::fromStdString(view->Model().Caption(1)), QString("2 - scan::2.tif"));

    QString index;
    char previewed = ' ';
    // Queued before PM_PrevClick, so it runs from the event loop while the preview is shown. It
    // reads the index and picture, then closes the preview.
    QTimer::singleShot(0, [&] {
      if (TFrmPreview* p = FrmPreview()) {
        index = p->LabelIndex1->text();
        const QImage picture = p->PictureView1->Picture();
        previewed = Dominant(picture.pixel(picture.width() / 2, picture.height() / 2));
        p->close();
      }
    });
    view->Model().Select(2);
    w.ListActions().PM_PrevClick();
    // Entry 2 is TIFF frame 2, the blue one.
    QVERIFY(index.endsWith(": 2"));
    QCOMPARE(previewed, 'b');

    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("frames.pdf"));
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Success);
    // The PDF pages keep the frames' colours in list order, with the red plain picture last.
    QCOMPARE(PageColours(f.dialogs.saveAnswer, 4, f.folder.path()), QString("rgbr"));
  }

  void FailingRunRestoresTheControls_data() {
    QTest::addColumn<int>("sizeIndex");
    QTest::newRow("paper") << 4;
    // A paper size and a custom size; each must bring the controls back after a failure.
    QTest::newRow("custom") << 13;
  }
  void FailingRunRestoresTheControls() {
    QFETCH(int, sizeIndex);
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    f.Choose("ComboBoxSize", sizeIndex);
    AddPictures(w, MakePicture(f.folder, "a.png", {50, 50}, Qt::green), 2);
    // The folder takes files, but the writer's temporary name is too long for it.
    f.dialogs.saveAnswer = f.folder.filePath(QString(248, QLatin1Char('x')) + ".pdf");
    const auto before = EnabledStates(f);

    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Failure);
    QCOMPARE(EnabledStates(f), before);
    QVERIFY(f.Widget("PanelState")->isHidden());
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const QStringList lines = f.dialogs.messages[0].text.split('\n');
    QCOMPARE(lines.size(), 3);  // what, where, why
    QCOMPARE(lines[0], QStringLiteral("保存文件时发生错误。"));
    QCOMPARE(lines[1], f.dialogs.saveAnswer);
    QVERIFY2(lines[2].contains(QStringLiteral("too long")), qPrintable(lines[2]));
    QCOMPARE(f.dialogs.messages[0].caption, QStringLiteral("错误"));
    QVERIFY(f.dialogs.messages[0].icon == MessageIcon::Error);
  }

  void UnusableFolderIsRefusedBeforeTheRun_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing/folder"
                             << "No such file or directory";
    QTest::newRow("a file") << "a.png"
                            << "Not a directory";
  }
  void UnusableFolderIsRefusedBeforeTheRun() {
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    AddPictures(w, MakePicture(f.folder, "a.png", {50, 50}, Qt::green), 2);
    // The folder part is either missing or a file. The message names that folder, not the PDF.
    f.dialogs.saveAnswer = f.folder.filePath(folder + "/out.pdf");
    const auto before = EnabledStates(f);
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QVERIFY(!w.Convert().IsRunning());
    QCOMPARE(EnabledStates(f), before);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(f.dialogs.messages[0].text,
             QStringLiteral("保存文件时发生错误。\n") + f.folder.filePath(folder) + '\n' + reason);
    QVERIFY(f.dialogs.messages[0].icon == MessageIcon::Error);
  }

  void SkippedPicturesAreListedAndKeepTheirMark() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    const QString good = MakePicture(f.folder, "good.png", {60, 40}, Qt::red);
    const QString gone = MakePicture(f.folder, "gone.png", {60, 40}, Qt::blue);
    const QString cut = f.folder.filePath(QStringLiteral("cut.jpg"));
    {
      QImage photo(400, 300, QImage::Format_RGB32);
      // A picture of varied pixels, so the JPEG is large enough for a third of it to be a damaged
      // file.
      for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x, y, x ^ y));
      QVERIFY(photo.save(cut, "JPEG", 95));
      QFile file(cut);
      QVERIFY(file.resize(file.size() / 3));  // a transfer that broke off
    }
    // Order good, gone, cut, good: two readable entries and two unreadable ones.
    for (const QString& p : {good, gone, cut, good}) AddPictures(w, p, 1);
    // Removed after adding, so the list keeps an entry whose file is gone.
    QVERIFY(QFile::remove(gone));
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out.pdf"));

    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Success);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    const ShownMessage& m = f.dialogs.messages[0];
    QVERIFY(m.icon == MessageIcon::Warning);
    QVERIFY2(!m.text.contains(QStringLiteral("PDF文件创建成功。")), qPrintable(m.text));
    // Four pictures, two written. The details list the skipped ones in list order, each with its
    // reason.
    QCOMPARE(m.text, f.dialogs.saveAnswer +
                         QStringLiteral("\n4 个图片中有 2 个写入了PDF。以下图片未写入："));
    const QStringList lines = m.details.split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(gone + QStringLiteral(": 无法读取：")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(cut + QStringLiteral(": 无法读取：")), qPrintable(lines[1]));
    QVERIFY(lines[1].size() > (cut + QStringLiteral(": 无法读取：")).size());  // a reason

    // The list shows them as broken, and Properties says why.
    TThumbView* view = f.Get<TThumbView>("ThumbView");
    // Entries 1 and 2 are marked unreadable after the run, and entry 0 is not.
    for (int i : {1, 2}) {
      QVERIFY(view->Loader().StateOf(view->Model().KeyOf(i)) == ThumbnailLoader::State::Unreadable);
    }
    QVERIFY(view->Loader().StateOf(view->Model().KeyOf(0)) != ThumbnailLoader::State::Unreadable);
    view->Model().Select(2);
    w.ListActions().PM_ProClick();
    // The properties dialog is a child of the window, found by its type.
    auto* properties = w.findChild<EntryPropertiesDialog*>();
    QVERIFY(properties != nullptr);
    QVERIFY2(properties->Field("Pixels").startsWith(QStringLiteral("无法读取：")),
             qPrintable(properties->Field("Pixels")));
    properties->close();
  }

  void SuccessOffersThePdfAndItsFolder_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("openFile");
    // Answer 0 opens the PDF; answer 1 opens its folder.
    QTest::newRow("Open PDF") << 0 << true;
    QTest::newRow("Show in folder") << 1 << false;
  }
  void SuccessOffersThePdfAndItsFolder() {
    QFETCH(int, answer);
    QFETCH(bool, openFile);
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    QVERIFY(QDir(f.folder.path()).mkpath("Holiday 2026"));
    QVERIFY(QDir(f.folder.path()).mkpath("out"));
    AddPictures(w, MakePicture(f.folder, "Holiday 2026/a.png", {50, 50}, Qt::green), 1);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out/book.pdf"));
    f.dialogs.reportAnswer = answer;
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    // First save: beside the pictures, named after their folder.
    QCOMPARE(f.dialogs.saveSuggested, f.folder.filePath("Holiday 2026/Holiday 2026.pdf"));
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Success);
    QCOMPARE(f.dialogs.messages.back().buttons,
             (QStringList{QStringLiteral("打开PDF"), QStringLiteral("在文件夹中显示")}));
    // Exactly one path is handed over to be opened: the PDF, or its folder.
    QCOMPARE(f.dialogs.opened,
             QStringList{openFile ? f.dialogs.saveAnswer : f.folder.filePath("out")});

    // The next save starts where the last one went, also after a restart.
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Success);
    // The folder comes from the last save, and the name still from the pictures' folder.
    QCOMPARE(f.dialogs.saveSuggested, f.folder.filePath("out/Holiday 2026.pdf"));
    w.close();
    // Closing stores that folder as SavePath, on a line of its own.
    QVERIFY(f.ReadOptions().contains("SavePath=" + f.folder.filePath("out").toUtf8() + "\n"));
    TFrmVelliro& again = f.Open();
    AddPictures(again, f.folder.filePath("Holiday 2026/a.png"), 1);
    // Cleared, so the dialog only records its suggestion and counts as cancelled.
    f.dialogs.saveAnswer.clear();
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QCOMPARE(f.dialogs.saveSuggested, f.folder.filePath("out/Holiday 2026.pdf"));
  }

  void OutputThatIsAPictureIsRefusedBeforeTheRun() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    const QString picture = MakePicture(f.folder, "a.png", {50, 50}, Qt::green);
    AddPictures(w, MakePicture(f.folder, "b.png", {50, 50}, Qt::red), 1);
    AddPictures(w, picture, 1);
    const QString link = f.folder.filePath(QStringLiteral("link.pdf"));
    // A link named .pdf that points at a listed picture must be refused like the picture itself.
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
      // Both paths are named, and the message ends with the failure sentence.
      QVERIFY(text.endsWith(QStringLiteral("保存文件时发生错误。")));
      QVERIFY(f.dialogs.messages[0].icon == MessageIcon::Error);
      QVERIFY(file.open(QIODevice::ReadOnly));
      // The picture is unchanged byte for byte after each refusal.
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
      // Not image data, so neither entry can be read.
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
    // With nothing written the run fails.
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Failure);
    QCOMPARE(f.dialogs.messages.size(), std::size_t{1});
    // The failure text, then where and why.
    const QString text = f.dialogs.messages[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("保存文件时发生错误。\n")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(out)), qPrintable(text));
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The earlier PDF survives the failed run untouched.
    QCOMPARE(old.readAll(), QByteArray("the earlier file"));
  }

  void CancelKeepsTheExistingFile() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    // One thread and 200 large pictures keep the run going long enough to be stopped.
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
    // Cancelled at once through the panel's button.
    QTest::mouseClick(f.Get<QPushButton>("BtnCancelConvert"), Qt::LeftButton);
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Cancelled);
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(EnabledStates(f), before);
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the earlier file"));
    const QStringList left = QDir(f.folder.path()).entryList(QDir::Files);
    // No temporary file is left beside the output.
    QCOMPARE(left, (QStringList{"big.png", "out.pdf"}));
  }

  void AddingWaitsForTheRun() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.Convert().SetThreads(1);
    AddPictures(w, MakePicture(f.folder, "big.png", {1500, 1500}, Qt::darkCyan), 200);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out.pdf"));
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    // Insert would ask for files, but during a run it asks nothing.
    QTest::keyClick(f.Widget("ThumbView"), Qt::Key_Insert);
    QCOMPARE(f.dialogs.openAsked, 0);  // the panel belongs to the run
    w.Convert().Cancel();
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Cancelled);
    // Once the run has ended, the same key opens the dialog.
    QTest::keyClick(f.Widget("ThumbView"), Qt::Key_Insert);
    QCOMPARE(f.dialogs.openAsked, 1);
  }

  void ClosingDuringARunCanBeRefused() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.Convert().SetThreads(1);
    AddPictures(w, MakePicture(f.folder, "big.png", {1500, 1500}, Qt::darkCyan), 200);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out.pdf"));
    // The close question is answered no.
    f.dialogs.yesNoAnswer = false;
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    // close() returns false: the window stays open and the run goes on.
    QVERIFY(!w.close());
    QCOMPARE(f.dialogs.yesNoAsked, 1);
    QCOMPARE(f.dialogs.yesNoText, QStringLiteral("停止转换并关闭吗？"));
    QVERIFY(w.isVisible());
    QVERIFY(w.Convert().IsRunning());
    // A refused close does not write the options.
    QVERIFY(!QFile::exists(f.OptionsFile()));
    w.Convert().Cancel();
    QCOMPARE(WaitForRun(w), ConvertCommand::Outcome::Cancelled);
    QVERIFY(w.close());  // nothing running: no question
    QCOMPARE(f.dialogs.yesNoAsked, 1);
  }

  void ClosingDuringARunCancelsAndWaits() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    w.Convert().SetThreads(1);
    AddPictures(w, MakePicture(f.folder, "big.png", {1500, 1500}, Qt::darkCyan), 200);
    f.dialogs.saveAnswer = f.folder.filePath(QStringLiteral("out.pdf"));
    QTest::mouseClick(f.Widget("BtnConvert"), Qt::LeftButton);
    QVERIFY(w.Convert().IsRunning());
    // The question is asked once, and close returns only after the run has stopped.
    w.close();
    QVERIFY(!w.Convert().IsRunning());
    // The cancelled run leaves no output file and shows no message.
    QVERIFY(!QFile::exists(f.dialogs.saveAnswer));
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(f.dialogs.yesNoAsked, 1);
    // This close goes through, so the options are written.
    QVERIFY(QFile::exists(f.OptionsFile()));
  }
};

QTEST_MAIN(ConvertCommandTest)
#include "convert_command_uitest.moc"
