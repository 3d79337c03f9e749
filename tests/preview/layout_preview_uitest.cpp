// The page layout preview: its geometry on the reduced page, the window's life and its
// redrawing after changes of the settings and the list.
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "preview/frm_preview_pdf.h"
#include "preview/layout_preview_request.h"
#include "preview/preview_grid.h"

using namespace velliro;

namespace {

// Writes a one-colour picture into the temporary folder, in the format Qt picks from the name's
// extension, and aborts the run if it cannot be saved.
std::filesystem::path SolidPicture(const QTemporaryDir& dir, const char* name, QSize size,
                                   QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = dir.filePath(QString::fromLatin1(name));
  if (!image.save(path)) qFatal("cannot write %s", name);
  return path.toStdString();
}

// The rectangle, in preview-page pixels, where a cell's picture was placed.
QRect PlacedRect(const TFrmPreviewPDF& window, int row, int column) {
  const PageCell& c = window.Grid().layout.Cell(row, column);
  return {c.placed_x, c.placed_y, c.placed_width, c.placed_height};
}

// Each channel may differ by up to 23, leaving room for scaling and blending at the sampled point.
bool IsColour(QRgb pixel, QColor colour) {
  return std::abs(qRed(pixel) - colour.red()) < 24 &&
         std::abs(qGreen(pixel) - colour.green()) < 24 &&
         std::abs(qBlue(pixel) - colour.blue()) < 24;
}

// Both ends are inclusive, since QRect's right() and bottom() are inside the rectangle.
bool HasDarkPixel(const QImage& page, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(page.pixel(x, y)) < 128) return true;
    }
  }
  return false;
}

// close() only schedules the deletion. Flushing DeferredDelete destroys the window now, so the
// next test starts without one.
void DestroyLayoutPreview() {
  if (FrmPreviewPDF() != nullptr) FrmPreviewPDF()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class LayoutPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void a4PageCellsAndPlacement() {
    PreviewGrid grid;
    // A4 shown 500 pixels high comes out 353 wide (595 × 500 / 842 ≈ 353.3). The margin is 17
    // pixels, so (353 − 34) / 2 gives cells 159 wide and (500 − 34) / 2 gives cells 233 high.
    BuildPreviewGrid(grid, 595, 842, 2, 2, 10);  // A4, 1 cm, "2 x 2"
    QCOMPARE(grid.page_width, 353);
    QCOMPARE(grid.page_height, 500);
    const PageCell& first = grid.layout.Cell(0, 0);
    QCOMPARE(QRect(first.cell_x, first.cell_y, first.cell_width, first.cell_height),
             QRect(17, 17, 159, 233));
    QCOMPARE(grid.layout.Cell(1, 1).cell_x, 17 + 159);
    QCOMPARE(grid.cells[0].point_width, 269);
    QCOMPARE(grid.cells[0].point_height, 392);

    // Fitting uses the cell's 269 x 392 points. A 100 x 100 picture is not enlarged: 100 × 159 /
    // 269 ≈ 59. A 400 x 300 picture is limited by width, giving 300 × 159 / 400 = 119. The 300 x
    // 400 picture becomes 400 x 300 when turned 90, so it also gets 159 x 119.
    PlacePreviewPicture(grid, 0, {100, 100}, 0, 0);   // smaller than the real cell
    PlacePreviewPicture(grid, 1, {400, 300}, 1, 0);   // larger: fitted
    PlacePreviewPicture(grid, 2, {300, 400}, 2, 90);  // turned, then fitted
    PlacePreviewPicture(grid, 3, {0, 0}, 3, 0);       // unreadable
    const QSize placed[] = {{59, 59}, {159, 119}, {159, 119}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
      const PageCell& c = grid.layout.CellAt(k);
      QCOMPARE(QSize(c.placed_width, c.placed_height), placed[k]);
    }
    QCOMPARE(grid.cells[2].angle, 90);

    // Rows 119 and 119, columns 159 and 159: a 318 x 238 block centred in 318 x 466.
    AlignPreviewGrid(grid, 4);
    const PageCell& c0 = grid.layout.Cell(0, 0);
    QCOMPARE(QPoint(c0.placed_x, c0.placed_y), QPoint(17 + 50, 17 + 114 + 30));
  }

  void smallPageIsShownAtOnePixelPerPoint() {
    PreviewGrid grid;
    // A 300 x 200 page fits the preview without reduction, so a 100 x 50 picture keeps its size.
    BuildPreviewGrid(grid, 300, 200, 1, 1, 0);
    QCOMPARE(QSize(grid.page_width, grid.page_height), QSize(300, 200));
    PlacePreviewPicture(grid, 0, {100, 50}, 0, 0);
    QCOMPARE(grid.layout.CellAt(0).placed_width, 100);
    QCOMPARE(grid.layout.CellAt(0).placed_height, 50);
  }

  void pageNumberPlace() {
    const PreviewPageNumber a4 = PreviewPageNumberPlace(595, 842);
    // For A4 the number's x, 176, is half of the 353-pixel page width.
    QCOMPARE(QList<int>({a4.size, a4.x, a4.y}), QList<int>({7, 176, 483}));
    const PreviewPageNumber small = PreviewPageNumberPlace(300, 200);  // 8 at the least
    // The size goes up to its minimum of 8, and x 150 is half of 300.
    QCOMPARE(QList<int>({small.size, small.x, small.y}), QList<int>({8, 150, 182}));
  }

  void windowPlacementRule() {
    struct Case {
      const char* why;
      QRect screen;
      QPoint main;  // the 812 x 516 main window's top left
      QPoint expected;
    };
    // LayoutPreviewPlace takes the screen, the main window's rectangle, the preview size and the
    // 580-pixel settings column.
    const QSize preview(568, 516);
    // Worked cases. "Exactly room" has 540 + 812 + 568 = 1920. Without room on either side, the
    // preview's right edge meets main.x + 580, so 277 + 580 − 568 = 289. "Low" is pushed up to 728
    // − 516 = 212.
    const Case cases[] = {
        {"room on the right", {0, 0, 1920, 1040}, {100, 50}, {912, 50}},
        {"exactly room on the right", {0, 0, 1920, 1040}, {540, 50}, {1352, 50}},
        {"no room right, room left", {0, 0, 1920, 1040}, {700, 50}, {132, 50}},
        {"1366 wide, centred: over the list", {0, 0, 1366, 728}, {277, 126}, {289, 126}},
        {"1366 wide, at the left edge", {0, 0, 1366, 728}, {0, 0}, {12, 0}},
        {"1600 x 1000, centred", {0, 0, 1600, 960}, {394, 222}, {406, 222}},
        {"main window low on the screen", {0, 0, 1366, 728}, {277, 500}, {289, 212}},
        {"second screen", {1920, 0, 1920, 1040}, {2020, 100}, {2832, 100}},
        {"narrower screen than both", {0, 0, 800, 600}, {0, 0}, {12, 0}},
    };
    for (const Case& c : cases) {
      const QRect main(c.main, QSize(812, 516));
      const QPoint at = LayoutPreviewPlace(c.screen, main, preview, 580);
      QVERIFY2(at == c.expected,
               qPrintable(QStringLiteral("%1: %2,%3").arg(c.why).arg(at.x()).arg(at.y())));
      // The preview must lie fully on the screen unless the screen is narrower than the preview.
      QVERIFY2(c.screen.contains(QRect(at, preview)) || c.screen.width() < preview.width(), c.why);
      // Clear of the settings column whenever it is not beside the window.
      if (at.x() < main.right()) QVERIFY2(at.x() + preview.width() <= main.x() + 580, c.why);
    }
  }

  void requestFollowsTheSettings() {
    // Each entry holds the path, the frame and the angle, as read back through entries[1].frame
    // and angle.
    ImageEntryVector list({{"/p/a.png", 0, 0}, {"/p/b.tif", 2, 90}, {"/p/c.png", 0, 0}});
    PageSettings s;
    s.rows = 2;
    s.columns = 2;
    s.position = 0;
    s.margin = 0.25;
    s.page_numbers = true;
    LayoutPreviewRequest r = MakeLayoutPreviewRequest(s, list);
    // A 2 x 2 page holds four pictures, but the list has only three.
    QCOMPARE(r.entries.size(), std::size_t{3});  // the list ends before the page does
    QCOMPARE(r.entries[1].frame, 2);
    QCOMPARE(r.entries[1].angle, 90);
    // margin10 is the margin in tenths: 0.25 becomes 2.5, which gives 2.
    QCOMPARE(r.margin10, 2);  // 2.5 rounds to even
    QCOMPARE(r.position, 0);
    QVERIFY(r.numbered);

    s.mode = PageSizeMode::PictureSize;  // tiling and position lists hidden
    r = MakeLayoutPreviewRequest(s, list);
    // In PictureSize mode the request is fixed at one cell with position 4, and it carries only
    // the first picture.
    QCOMPARE(QList<int>({r.rows, r.columns, r.position}), QList<int>({1, 1, 4}));
    QCOMPARE(r.entries.size(), std::size_t{1});
  }

  void windowShowsFollowsAndCaches() {
    QTemporaryDir dir;
    const QColor red(220, 30, 30);
    const QColor blue(30, 60, 220);
    const auto redFile = SolidPicture(dir, "red.png", {100, 100}, red);
    const auto blueFile = SolidPicture(dir, "blue.png", {400, 300}, blue);
    LayoutPreviewRequest r;
    r.rows = r.columns = 2;
    r.entries = {{redFile, 0, 0}, {blueFile, 0, 0}};

    QVERIFY(!LayoutPreviewExists());
    // The arguments after the request are the caption, the window's x and y, and the language.
    ShowLayoutPreview(r, "PDF Preview", 40, 30, UiLanguage{});
    TFrmPreviewPDF* window = FrmPreviewPDF();
    QVERIFY(window != nullptr);
    QCOMPARE(window->objectName(), QString("FrmPreviewPDF"));
    QVERIFY(!window->isModal());
    QCOMPARE(window->pos(), QPoint(40, 30));
    QCOMPARE(window->LabelCaption->text(), QString("PDF Preview"));
    QCOMPARE(window->Page().size(), QSize(353, 500));
    QCOMPARE(PlacedRect(*window, 0, 0).size(), QSize(59, 59));
    // Centres are sampled so the colour check stays clear of any blending at the picture edges.
    QVERIFY(IsColour(window->Page().pixel(PlacedRect(*window, 0, 0).center()), red));
    QVERIFY(IsColour(window->Page().pixel(PlacedRect(*window, 0, 1).center()), blue));
    // (5, 5) lies inside the 17-pixel margin, where the page is plain white.
    QCOMPARE(window->Page().pixel(5, 5), qRgb(255, 255, 255));
    // The number's place as computed for A4 in pageNumberPlace.
    const QRect numberBox(176, 483, 7, 7);
    QVERIFY(!HasDarkPixel(window->Page(), numberBox));
    window->Snapshot().save(QStringLiteral(VELLIRO_BINARY_DIR "/layout_preview.png"));

    // A second click brings the window up as it is: no move, no new layout.
    LayoutPreviewRequest numbered = r;
    numbered.numbered = true;
    // A second Show ignores the new request, caption and position, so the page still has no
    // number.
    ShowLayoutPreview(numbered, "other", 300, 300, UiLanguage{});
    QCOMPARE(FrmPreviewPDF(), window);
    QCOMPARE(window->pos(), QPoint(40, 30));
    QVERIFY(!HasDarkPixel(window->Page(), numberBox));

    // UpdateLayoutPreview redraws the existing window from the new request.
    UpdateLayoutPreview(numbered);  // a setting changed
    QVERIFY(HasDarkPixel(window->Page(), numberBox));

    // The list changed; the pictures come from the window's cache, not the disk.
    std::filesystem::remove(redFile);
    numbered.entries = {{blueFile, 0, 90}, {redFile, 0, 0}};
    UpdateLayoutPreview(numbered);
    QVERIFY(IsColour(window->Page().pixel(PlacedRect(*window, 0, 1).center()), red));
    // Blue's 400 x 300 turned is 300 x 400. In a 159 x 233 cell the width limits it: 400 × 159 /
    // 300 = 212.
    QCOMPARE(PlacedRect(*window, 0, 0).size(), QSize(159, 212));  // turned a quarter, fitted
    QVERIFY(IsColour(window->Page().pixel(PlacedRect(*window, 0, 0).center()), blue));
    QCOMPARE(window->Pictures().Count(), 2);

    window->BtnOk->click();  // closing destroys the window
    // The window is destroyed only when the deferred delete is processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!LayoutPreviewExists());
    // Without a window, nothing is updated and no window is made.
    UpdateLayoutPreview(r);  // nothing to update
    ShowLayoutPreview(r, "again", 300, 200, UiLanguage{});
    QCOMPARE(FrmPreviewPDF()->pos(), QPoint(300, 200));  // a new window, a new place
    // The new window's cache is empty, so red is read from disk and fails. It still counts as a
    // picture but is placed at 0 x 0.
    QCOMPARE(FrmPreviewPDF()->Pictures().Count(), 2);    // read anew: red is gone
    QCOMPARE(PlacedRect(*FrmPreviewPDF(), 0, 0).size(), QSize(0, 0));
    DestroyLayoutPreview();
  }

  void previewButtonPlacesTheWindowBesideTheMainWindow() {
    QWidget main;
    main.setGeometry(100, 120, 300, 200);
    const QRect screen = main.screen()->availableGeometry();
    // The preview is placed from the main window's frame geometry and its screen's available
    // geometry, and the caption is shown with "PDF " in front.
    BtnPrevClick(main, "效果预览", LayoutPreviewRequest{}, UiLanguage{});
    QVERIFY(LayoutPreviewExists());
    const QRect frame = main.frameGeometry();
    QCOMPARE(FrmPreviewPDF()->pos(),
             LayoutPreviewPlace(screen, frame, FrmPreviewPDF()->size(), 580));
    QCOMPARE(FrmPreviewPDF()->LabelCaption->text(), QString("PDF 效果预览"));
    DestroyLayoutPreview();
  }
};

// QTEST_MAIN creates the application object that the widgets need. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(LayoutPreviewTest)
#include "layout_preview_uitest.moc"
