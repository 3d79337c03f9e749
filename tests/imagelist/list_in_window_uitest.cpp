// The thumbnail list inside the main window: its buttons, dialogs, busy panel and count line.
#include <QAction>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include "app/main_window_test_support.h"
#include "imagelist/image_list_actions.h"
#include "imagelist/picture_fixtures.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumb_view_list_access.h"
#include "imagelist/thumbnail_loader.h"

using namespace velliro;

class ListInWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseProgramStyle(); }

  // The folder holds four picture files and one text file: b.png, A.png, a two-frame c.tif and a
  // hidden .hidden.png; only the three visible pictures should be listed, with c.tif giving one
  // entry per frame, so the list should end up with 4 entries.
  void FolderButtonFillsTheListAndTheCountLine() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* view = qobject_cast<TThumbView*>(f.Widget("ThumbView"));
    QVERIFY(view != nullptr);

    QTemporaryDir pictures;
    const QDir dir(pictures.path());
    test::WritePicture(dir, "b.png", {30, 60});
    test::WritePicture(dir, "A.png");
    test::WritePicture(dir, ".hidden.png");  // left out, as the file dialogs hide it
    test::WriteFrames(dir, "c.tif", 2);
    QFile text(dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();

    f.dialogs.folderAnswer = pictures.path();
    QTest::mouseClick(f.Get<QAbstractButton>("BtnOpenFolder"), Qt::LeftButton);
    // The count is 4 (A.png, b.png and both c.tif frames); .hidden.png and notes.txt are not
    // listed.
    QCOMPARE(view->Model().Count(), 4);
    QCOMPARE(QString::fromStdString(view->Model().BottomText(0)), QString("A.png0000"));
    QCOMPARE(f.Get<QLabel>("LabelInfo")->text(),
             QStringLiteral("列表中共有 4 个图片， 点击“开始转换”按钮将列表中的图片制作成PDF文件。"
                            " PDF 将有 4 页。"));
    // The window keeps the chosen folder with a trailing separator.
    QCOMPARE(w.CurPath(), pictures.path() + "/");
    QVERIFY(!f.Widget("PanelState")->isVisible());
    QVERIFY(f.Widget("BtnOpenFiles")->isEnabled());
    QVERIFY(f.Widget("BtnConvert")->isEnabled());
    QCOMPARE(f.Get<QProgressBar>("ProgressBar1")->value(), 3);  // A.png, b.png, c.tif counted

    // The page-size readers see the list, turned entries included.
    QCOMPARE(w.ImageList().FullPixelSize(0).width, 64);
    // PM_R90 acts on the selection, so entry 0 must be selected first; the checks show it gives an
    // angle of 270.
    view->Model().Select(0);
    w.ListActions().PM_R90->trigger();
    QCOMPARE(w.ImageList().Snapshot().Entry(0).angle, 270);

    // The sort buttons stand after the heading's text.
    auto* heading = f.Get<QLabel>("LabelImage");
    auto* ascend = f.Get<QToolButton>("BtnAscend");
    auto* descend = f.Get<QToolButton>("BtnDescend");
    // Each button's position is measured from the heading's size hint, so longer heading text
    // moves both buttons.
    QCOMPARE(ascend->x(), heading->x() + heading->sizeHint().width() + 13);
    QCOMPARE(descend->x(), ascend->x() + 26);
    // Sorting in descending order puts the c.tif entries first.
    QTest::mouseClick(descend, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(view->Model().BottomText(0)), QString("c.tif0001"));

    view->Model().SelectAll();
    // The fake dialogs answer No, so Delete must leave all 4 entries in place.
    f.dialogs.yesNoAnswer = false;
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(view->Model().Count(), 4);

    view->Model().DeselectAll();
    view->Model().Select(3);
    // The screenshot is taken only once the selected entry's thumbnail has finished loading, so
    // the saved image shows the picture.
    QTRY_VERIFY(view->Loader().StateOf(view->Model().KeyOf(3)) == ThumbnailLoader::State::Ready);
    f.SaveScreenshot("list_in_window");

    // With Yes, only the single selected entry (index 3) is removed, giving 3 and an updated count
    // line.
    f.dialogs.yesNoAnswer = true;
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(view->Model().Count(), 3);
    QVERIFY(f.Get<QLabel>("LabelInfo")->text().startsWith(QStringLiteral("列表中共有 3 个图片")));
  }

  void TurnedThumbnailsStayInTheirCells() {
    WindowFixture f;
    TFrmVelliro& w = f.Open();
    auto* view = qobject_cast<TThumbView*>(f.Widget("ThumbView"));
    QTemporaryDir pictures;
    const QString wide =
        test::WritePicture(QDir(pictures.path()), "wide.png", {320, 60}, QColor(30, 90, 200));
    w.ImageList().AddEntry({wide.toStdU16String(), 0, 90, 0, 0});
    // LoadNow loads the thumbnail right away, so the grab below already shows the picture.
    view->LoadNow(0);
    view->Model().DeselectAll();
    view->Repaint();
    const QImage shot = view->viewport()->grab().toImage();
    const QRect cell = view->CellRectInViewport(0);
    int drawn = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        // Only pixels close to the picture's fill colour (30, 90, 200) count: strongly blue with
        // little red.
        if (QColor(shot.pixel(x, y)).blue() > 150 && QColor(shot.pixel(x, y)).red() < 100) {
          // Grabbed pixels are in device pixels; dividing by the ratio gives viewport coordinates,
          // matching CellRectInViewport.
          const QPointF at = QPointF(x, y) / shot.devicePixelRatio();  // at any scale
          // Allowing half a pixel on each side covers rounding at fractional scale factors; any
          // blue pixel outside the cell fails and reports where it is.
          QVERIFY2(QRectF(cell).adjusted(-0.5, -0.5, 0.5, 0.5).contains(at),
                   qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
          ++drawn;
        }
      }
    }
    QVERIFY(drawn > 100);  // the turned picture is there, upright in its cell
  }
};

QTEST_MAIN(ListInWindowTest)
#include "list_in_window_uitest.moc"
