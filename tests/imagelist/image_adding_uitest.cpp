// Adding pictures by dialog, folder, drop and paste; thumbnails and screenshots.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "imagelist/entry_slots.h"
#include "imagelist/fake_list_host.h"
#include "imagelist/image_adding.h"
#include "imagelist/image_list_actions.h"
#include "imagelist/picture_file_filter.h"
#include "imagelist/picture_fixtures.h"
#include "imagelist/thumb_view.h"
#include "imagelist/thumb_view_list_access.h"
#include "imagelist/thumbnail_loader.h"
#include "imagelist/window_list_host.h"
#include "imaging/format_table.h"

using namespace velliro;
using namespace velliro::test;

// The fixture pictures are written once in initTestCase. init and cleanup build and delete a fresh
// view, host and actions for each test, so counts and lists start empty.
class ImageAddingTest : public QObject {
  Q_OBJECT

  QTemporaryDir temp;
  QDir dir;
  FakeListHost* host = nullptr;
  TThumbView* view = nullptr;
  // Parented to view, so deleting view in cleanup also deletes it; host is deleted separately.
  ImageListActions* actions = nullptr;

  // The absolute path of a fixture file.
  QString P(const QString& name) const { return dir.filePath(name); }
  // Each bottom text is the file name followed by a four-digit frame number. For example, the
  // third page of c.tif reads "c.tif0002".
  QStringList Bottoms() const {
    QStringList list;
    for (int i = 0; i < view->Model().Count(); ++i)
      list << QString::fromStdString(view->Model().BottomText(i));
    return list;
  }
  // Thumbnails are made lazily, so each try repaints the viewport first. The wait succeeds once
  // every entry's loader state is Ready or Unreadable, within 10 seconds.
  void WaitForThumbnails() {
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          view->viewport()->repaint();
          for (int i = 0; i < view->Model().Count(); ++i) {
            const auto state = view->Loader().StateOf(view->Model().KeyOf(i));
            if (state != ThumbnailLoader::State::Ready &&
                state != ThumbnailLoader::State::Unreadable)
              return false;
          }
          return true;
        }(),
        10000);
  }

 private slots:
  // The fixtures are A.png at the default size (64 x 48 per the thumbnail test), b.jpg at 400 x
  // 300, Z.PNG at 30 x 60, c.tif with 3 frames and m.gif with 12. Alongside them are non-picture
  // files and a subfolder "old" holding x.jpg.
  void initTestCase() {
    QVERIFY(temp.isValid());
    dir = QDir(temp.path());
    WritePicture(dir, "A.png");
    WritePicture(dir, "b.jpg", {400, 300}, QColor(40, 160, 60));
    WritePicture(dir, "Z.PNG", {30, 60}, QColor(40, 60, 200));
    WriteFrames(dir, "c.tif", 3);
    WriteFrames(dir, "m.gif", 12);
    for (const char* name : {"notes.txt", "clip.avi", "scan", "scan.pdf"}) {
      QFile f(P(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not a picture");
    }
    QVERIFY(dir.mkdir("old"));
    WritePicture(QDir(P("old")), "x.jpg");
    QVERIFY(dir.mkdir("pics.jpg"));  // a folder with a picture's name
  }

  void init() {
    host = new FakeListHost;
    view = new TThumbView;
    view->resize(560, 346);
    actions = new ImageListActions(view, host, view);
    // Counts listChanged announcements, so a test can check that one batch makes exactly one
    // change.
    connect(&view->Model(), &ThumbListModel::listChanged, view, [h = host] { ++h->refreshes; });
    view->show();
    // Waits until the view is shown, so paints and drag events reach a visible viewport.
    QVERIFY(QTest::qWaitForWindowExposed(view));
  }
  void cleanup() {
    // Lets the thumbnail loader finish before the view is deleted. The clipboard is cleared so one
    // paste test's data cannot reach another test.
    view->Loader().WaitForIdle();
    delete view;
    delete host;
    QApplication::clipboard()->clear();
  }

  // m.gif fills indices 0 to 11, so the new entries start at 12. Single-frame entries get tag 0,
  // and a frame of a multi-frame file gets (frame + 1) * 1000. For example, c.tif frame 2 at index
  // 17 gets 3000.
  void DialogAddsOneEntryPerFrameSortedByPath() {
    AddFileList(*view, *host, {P("m.gif")});
    view->Model().SelectAll();  // adding must leave nothing selected
    host->refreshes = 0;
    host->files_to_choose = {P("b.jpg"), P("c.tif"), P("A.png"), P("b.jpg")};
    actions->BtnOpenFilesClick();
    // The current path becomes the folder of the chosen files, with a trailing slash.
    QCOMPARE(host->cur_path, dir.path() + "/");
    const QStringList added = Bottoms().mid(12);
    // Full path regardless of case; the same file twice gives two sets.
    QCOMPARE(added, QStringList({"A.png0000", "b.jpg0000", "b.jpg0000", "c.tif0000", "c.tif0001",
                                 "c.tif0002"}));
    const ThumbListModel& m = view->Model();
    QCOMPARE(m.Tag(12), 0);
    QCOMPARE(m.Tag(15), 1000);
    QCOMPARE(m.Tag(17), 3000);
    QCOMPARE(m.At(17).frame, 2);
    QCOMPARE(QString::fromStdString(m.InfoText(17)), P("c.tif"));
    QCOMPARE(m.SelectedCount(), 0);
    QCOMPARE(m.Current(), -1);
    // 12 + 6 = 18 entries. The count line is MS_Total with 18, then MS_Tip2.
    QCOMPARE(host->list_info, QString("18 pictures, Convert them."));
    QCOMPARE(host->busy_text, QString("Opening"));
    // The busy total counts the four chosen files, duplicate included, not their six frames.
    QCOMPARE(host->busy_total, 4);
    QCOMPARE(host->busy_done, 4);
    QCOMPARE(host->busy_ended, host->busy_begun);
    QCOMPARE(host->refreshes, 1);
  }

  void TwelveFrameGif() {
    AddFileList(*view, *host, {P("m.gif")});
    QCOMPARE(view->Model().Count(), 12);
    for (int k = 0; k < 12; ++k) {
      QCOMPARE(view->Model().BottomText(k),
               "m.gif" + std::string(k < 10 ? "000" : "00") + std::to_string(k));
      QCOMPARE(view->Model().Tag(k), (k + 1) * 1000);
      QCOMPARE(view->Model().Entry(k).frame, k);
    }
  }

  // A long batch shows its first screen, and can be scrolled, before the last files are
  // counted.
  void LongBatchIsShownBeforeCountingEnds() {
    // 400 copies of b.jpg named p0000.jpg to p0399.jpg, enough for one batch to take many
    // event-loop turns.
    QTemporaryDir many;
    QStringList files;
    for (int i = 0; i < 400; ++i) {
      const QString name = many.filePath(QString("p%1.jpg").arg(i, 4, 10, QChar('0')));
      QVERIFY(QFile::copy(P("b.jpg"), name));
      files << name;
    }
    int seen_while_adding = 0;
    QTimer probe;
    probe.setInterval(0);
    // A zero-interval timer fires only when the event loop runs. Seeing a partial count with
    // updates enabled therefore proves that adding yields to the loop and shows entries before the
    // batch ends.
    connect(&probe, &QTimer::timeout, [&] {
      const int count = view->Model().Count();
      if (count > 0 && count < files.size() && view->viewport()->updatesEnabled()) {
        seen_while_adding = std::max(seen_while_adding, count);
      }
    });
    probe.start();
    AddFileList(*view, *host, files);
    probe.stop();
    QVERIFY(seen_while_adding > 0);
    QCOMPARE(view->Model().Count(), 400);
    QCOMPARE(view->Model().BottomText(399), std::string("p0399.jpg0000"));
    QVERIFY(view->viewport()->updatesEnabled());
  }

  // Every path is refused: text, video, no extension, PDF, a missing file, a folder named like a
  // picture, and a plain folder.
  void NonPicturesFoldersAndMissingFilesAreSkipped() {
    AddFileList(*view, *host,
                {P("notes.txt"), P("clip.avi"), P("scan"), P("scan.pdf"), P("missing.png"),
                 P("pics.jpg"), P("old")});
    QCOMPARE(view->Model().Count(), 0);
    // The empty batch still ran: panel shown and hidden, count line rewritten.
    QCOMPARE(host->busy_begun, 1);
    QCOMPARE(host->busy_ended, 1);
    // With no entries, the count line is MS_Total with 0 followed by MS_Tip1.
    QCOMPARE(host->list_info, QString("0 pictures, Add some."));
  }

  void FolderButtonTakesTheFolderOnly() {
    // The current path does not exist, and the dialog is expected to receive an empty start
    // folder. Cancelling must leave cur_path unchanged and start no batch.
    host->cur_path = "/no/such/folder/";
    host->folder_to_choose = QString();
    actions->BtnOpenFolderClick();  // cancelled
    QCOMPARE(host->dialog_start, QString());
    QCOMPARE(host->cur_path, QString("/no/such/folder/"));
    QCOMPARE(host->busy_begun, 0);

    host->folder_to_choose = dir.path();
    actions->BtnOpenFolderClick();
    QCOMPARE(host->cur_path, dir.path() + "/");
    QStringList names = Bottoms();
    names.removeDuplicates();
    QCOMPARE(names.size(),
             12 + 1 + 1 + 3 + 1);  // m.gif's frames, A.png, b.jpg, c.tif's pages, Z.PNG
    QVERIFY(names.contains("Z.PNG0000"));
    // Only files directly in the folder are taken, so x.jpg in "old" is absent. The names sort
    // regardless of case, putting A.png first and Z.PNG last.
    QVERIFY(!names.contains("x.jpg0000"));
    QCOMPARE(names.first(), QString("A.png0000"));
    QCOMPARE(names.last(), QString("Z.PNG0000"));
    QCOMPARE(host->refreshes, 1);
  }

  // Each row gives the actions the drag offers, the action expected while hovering, and the action
  // the drop reports. When only a move is offered, the drop reports Ignore, so a source that
  // honours a move does not delete the originals.
  void DropOfFilesAndAFolderNeverMoves_data() {
    QTest::addColumn<int>("possible");
    QTest::addColumn<int>("hovering");
    QTest::addColumn<int>("reported");
    QTest::newRow("copy or move offered")
        << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::CopyAction) << int(Qt::CopyAction);
    QTest::newRow("link or move") << int(Qt::LinkAction | Qt::MoveAction) << int(Qt::LinkAction)
                                  << int(Qt::LinkAction);
    // Hovering must look acceptable; the drop itself reports that nothing was done.
    QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::MoveAction)
                               << int(Qt::IgnoreAction);
  }
  void DropOfFilesAndAFolderNeverMoves() {
    QFETCH(int, possible);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(P("old")), QUrl::fromLocalFile(P("b.jpg")),
                   QUrl::fromLocalFile(P("notes.txt")), QUrl::fromLocalFile(P("A.png"))});
    const QPointF at(20, 20);
    const auto actions_offered = Qt::DropActions(possible);
    QDragEnterEvent enter(at.toPoint(), actions_offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QTEST(int(enter.dropAction()), "hovering");
    QDropEvent drop(at, actions_offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QTEST(int(drop.dropAction()), "reported");
    // Only the two pictures are added, sorted. The folder and the text file are skipped. QTRY
    // allows the drop to be handled after the event returns.
    QTRY_COMPARE(Bottoms(), QStringList({"A.png0000", "b.jpg0000"}));
    QCOMPARE(host->refreshes, 1);
    QVERIFY(QFileInfo::exists(P("b.jpg")));
    // The events do not take ownership of the MIME data, so the test deletes it.
    delete data;
  }

  // The GNOME format carries the same URL list after a "copy" line; the test builds it that way at
  // 818.
  void PasteOfCopiedFiles_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("URL list") << "text/uri-list";
    QTest::newRow("GNOME copied files") << "x-special/gnome-copied-files";
  }
  void PasteOfCopiedFiles() {
    QFETCH(QString, format);
    auto* data = new QMimeData;
    const QByteArray urls = QUrl::fromLocalFile(P("Z.PNG")).toEncoded() + "\n" +
                            QUrl::fromLocalFile(P("notes.txt")).toEncoded() + "\n" +
                            QUrl::fromLocalFile(P("c.tif")).toEncoded();
    data->setData(format, format == "text/uri-list" ? urls : "copy\n" + urls);
    QApplication::clipboard()->setMimeData(data);
    // An existing entry comes first. The pasted pictures are appended after it, sorted among
    // themselves, so c.tif comes before Z.PNG.
    view->Model().Append(MakeListEntry("/nowhere/first", 0, 1));
    actions->PM_Paste->setEnabled(false);  // Ctrl+V does not ask the menu
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Bottoms(),
             QStringList({"first0000", "c.tif0000", "c.tif0001", "c.tif0002", "Z.PNG0000"}));
    QCOMPARE(host->list_info, QString("5 pictures, Convert them."));
  }

  void ThumbnailsAreMadeLazilyAndRecordTheFullSize() {
    // missing-later.png does not exist, so only two entries are added. Sorted, they are A.png at 0
    // and b.jpg at 1.
    AddFileList(*view, *host, {P("b.jpg"), P("A.png"), P("missing-later.png")});
    QCOMPARE(view->Model().Count(), 2);
    // Adding makes no thumbnail.
    QCOMPARE(view->Model().FullSize(1).width, 0);
    QVERIFY(view->StoredThumbnailSize(1).isEmpty());
    view->LoadNow(1);
    // Loading b.jpg gives an 80 x 60 thumbnail, its 400 x 300 scaled at the same 4:3 ratio, and
    // records the full size in the entry.
    QCOMPARE(view->StoredThumbnailSize(1), QSize(80, 60));
    QCOMPARE(view->Model().Entry(1).width, 400);
    QCOMPARE(view->Model().Entry(1).height, 300);
    WaitForThumbnails();
    QCOMPARE(view->StoredThumbnailSize(0), QSize(64, 48));  // small ones keep their size
    QCOMPARE(view->Model().FullSize(0).width, 64);

    // An entry whose file does not exist ends in the Unreadable state rather than keeping the wait
    // going.
    view->Model().Append(MakeListEntry(P("vanished.png").toStdString(), 0, 1));
    WaitForThumbnails();
    QCOMPARE(view->Loader().StateOf({P("vanished.png").toStdString(), 0}),
             ThumbnailLoader::State::Unreadable);
  }

  void LongUnicodeNamesSurviveWhole() {
    // Longer than the 254 and 260 characters that names used to be cut at.
    const QString part = QString("长路径").repeated(20);
    const QString folder = part + "/" + part + "/" + part;
    QVERIFY(dir.mkpath(folder));
    const QString path = WritePicture(QDir(P(folder)), QString("照片").repeated(40) + ".png");
    QVERIFY(path.size() > 260);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    QApplication::clipboard()->setMimeData(data);
    actions->PM_PasteClick();
    QCOMPARE(view->Model().Count(), 1);
    QCOMPARE(QString::fromStdString(view->Model().InfoText(0)), path);
    QCOMPARE(QString::fromStdString(view->Model().BottomText(0)),
             QString("照片").repeated(40) + ".png0000");
    WaitForThumbnails();
    QCOMPARE(view->StoredThumbnailSize(0), QSize(64, 48));
  }

  void ReadersForTheConversionAndThePageSize() {
    AddFileList(*view, *host, {P("b.jpg"), P("c.tif")});
    ThumbViewListAccess list(*view);
    // b.jpg gives one entry and c.tif three, so index 3 is c.tif frame 2. Index 4 is past the end
    // and yields a zero width and an empty file name.
    QCOMPARE(list.Count(), 4);
    // Not shown yet: the size comes from the file and is kept.
    const PageSize size = list.FullPixelSize(0);
    QCOMPARE(size.width, 400);
    QCOMPARE(size.height, 300);
    QCOMPARE(view->Model().FullSize(0).width, 400);
    QCOMPARE(list.Entry(3).frame, 2);
    QCOMPARE(list.FullPixelSize(4).width, 0);
    QVERIFY(list.Entry(4).file.empty());
    // A turn of -90 is stored as 270.
    view->Model().Turn({1}, -90);
    const ImageEntryVector snapshot = list.Snapshot();
    QCOMPARE(snapshot.Count(), 4);
    QCOMPARE(snapshot.Entry(1).angle, 270);
    QCOMPARE(snapshot.Entry(0).width, 400);

    list.AddEntry({"/nowhere/x.tif", 2, 90, 30, 20});
    QCOMPARE(QString::fromStdString(view->Model().BottomText(4)), QString("x.tif0002"));
    // The tag combines the frame and the angle: (2 + 1) * 1000 + 90 = 3090.
    QCOMPARE(view->Model().Tag(4), 3090);
    QCOMPARE(list.FullPixelSize(4).width, 30);
    QCOMPARE(list.Entry(4).angle, 90);
  }

  void BusyPanelWhileAdding() {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* cancel = new QWidget(panel);
    auto* wait = new QLabel(panel);
    auto* bar = new QProgressBar(panel);
    auto* button = new QWidget(&window);
    auto* info = new QLabel(&window);
    panel->hide();
    window.show();
    QString cur;
    ListWindowParts parts;
    parts.window = &window;
    parts.cur_path = &cur;
    parts.PanelState = panel;
    parts.LabelWait = wait;
    parts.ProgressBar1 = bar;
    parts.disabled_while_adding = {button};
    parts.hidden_while_adding = {cancel};
    parts.LabelInfo = info;
    int refreshed = 0;
    connect(&view->Model(), &ThumbListModel::listChanged, &window, [&] { ++refreshed; });
    WindowListHost window_host(parts);
    ImageListActions window_actions(view, &window_host);

    // Busy calls nest. After two BeginBusy calls, the panel stays up and the controls stay changed
    // until the second EndBusy.
    window_host.BeginBusy("Opening", 3);
    window_host.BeginBusy("Opening", 1);  // a drop during the batch
    window_host.EndBusy();
    QVERIFY(panel->isVisible());
    QVERIFY(!button->isEnabled());
    QVERIFY(!cancel->isVisible());
    window_host.EndBusy();
    QVERIFY(!panel->isVisible());
    QVERIFY(button->isEnabled());
    // The panel itself is hidden, so visibility is checked relative to the panel. The cancel
    // control is restored there.
    QVERIFY(cancel->isVisibleTo(panel));

    window_actions.ThumbViewFilesDropped({P("A.png"), P("notes.txt")});
    QCOMPARE(view->Model().Count(), 1);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(refreshed, 1);  // the batch is one change
  }

  // When the whole line fits, the hint and the page-count text are joined with a space and there
  // is no tooltip. At 220 pixels, the start of the hint and the whole page-count text are kept
  // within the width, and the full line moves to the tooltip.
  void CountLineKeepsThePageCountWhenTooLong() {
    QWidget window;
    auto* info = new QLabel(&window);
    ListWindowParts parts;
    parts.window = &window;
    parts.LabelInfo = info;
    parts.page_count_text = [] { return QStringLiteral("PDF pages: 12345."); };
    WindowListHost window_host(parts);
    const QString hint =
        QStringLiteral("The list holds 12345 pictures. Click \"Convert\" to make them a PDF.");
    const QString whole = hint + QStringLiteral(" PDF pages: 12345.");

    info->setGeometry(0, 0, info->fontMetrics().horizontalAdvance(whole) + 10, 16);
    window_host.ShowListInfo(hint);
    QCOMPARE(info->text(), whole);
    QVERIFY(info->toolTip().isEmpty());

    info->setGeometry(0, 0, 220, 16);
    window_host.ShowListInfo(hint);
    QVERIFY2(info->text().startsWith(QStringLiteral("The list")), qPrintable(info->text()));
    QVERIFY2(info->text().endsWith(QStringLiteral("PDF pages: 12345.")), qPrintable(info->text()));
    QVERIFY(info->fontMetrics().horizontalAdvance(info->text()) <= 220);
    QCOMPARE(info->toolTip(), whole);
  }

  // Each "*.ext" pattern, turned into a name such as "x.ext", must pass IsPictureFile. The filter
  // string starts with the label followed by the TIFF patterns.
  void DialogFilterTakesThePictureExtensionsOnly() {
    const QStringList patterns = PictureFilePatterns();
    QCOMPARE(patterns.size(), 95);
    for (const QString& pattern : patterns) {
      QVERIFY2(IsPictureFile(("x" + pattern.mid(1)).toStdString()), qPrintable(pattern));
    }
    for (const char* refused : {"*.avi", "*.pdf", "*.svg", "*.eps", "*.mpg"})
      QVERIFY(!patterns.contains(refused));
    QVERIFY(PictureFileFilter("Pictures").startsWith("Pictures (*.tiff *.tif "));
  }

  void ScreenshotsWithASelectionAndATurnedEntry() {
    // Sorted, the entries are A.png, A.png, b.jpg, c.tif's three pages, m.gif's twelve frames and
    // Z.PNG. Index 1 is therefore the second A.png, and indices 2 and 4 are b.jpg and c.tif's
    // second page.
    AddFileList(*view, *host,
                {P("A.png"), P("A.png"), P("b.jpg"), P("Z.PNG"), P("c.tif"), P("m.gif")});
    ThumbListModel& m = view->Model();
    m.Turn({1}, -90);  // the second A.png turned clockwise
    m.BeginSelectionBatch();
    m.Select(2);
    m.Select(4);
    m.EndSelectionBatch();
    // An entry with no file, so the screenshot also shows an unreadable cell.
    m.Append(MakeListEntry(P("vanished.png").toStdString(), 0, 1));
    WaitForThumbnails();
    const QImage shot = view->viewport()->grab().toImage();
    QVERIFY(shot.save(QStringLiteral(VELLIRO_BINARY_DIR) + "/imagelist_screenshot.png"));

    // A.png is 64 x 48 with a dark top band, drawn unscaled in the middle of the
    // picture area: at (8, 16) in its cell.
    const QPoint a = view->CellRectInViewport(0).topLeft();
    QVERIFY(qRed(shot.pixel(a + QPoint(40, 18))) < 60);
    QVERIFY(qRed(shot.pixel(a + QPoint(40, 56))) > 150);
    // Turned clockwise the band stands on the right, within x 16..63 of the cell.
    const QPoint t = view->CellRectInViewport(1).topLeft();
    QVERIFY(qRed(shot.pixel(t + QPoint(60, 40))) < 60);
    QVERIFY(qRed(shot.pixel(t + QPoint(20, 40))) > 150);
    // The turned 48 x 64 picture starts at x 16, so x 10 of the cell is still the white
    // background.
    QCOMPARE(shot.pixel(t + QPoint(10, 40)), qRgb(255, 255, 255));

    // A second screenshot with every entry selected and the first entry turned as well.
    m.SelectAll();
    m.Turn({0}, 90);
    view->Repaint();
    WaitForThumbnails();
    QVERIFY(view->viewport()->grab().save(QStringLiteral(VELLIRO_BINARY_DIR) +
                                          "/imagelist_screenshot_all_selected.png"));
  }
};

QTEST_MAIN(ImageAddingTest)
#include "image_adding_uitest.moc"
