// The picture preview: the three information lines, the modal window's life, and the
// view's zooming about the mouse and scrolling by dragging.
// clang-format off
// libvips first: glib names a field after Qt's "signals" keyword.
#include <vips/vips8>
// clang-format on

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <functional>

#include "preview/frm_preview.h"
#include "preview/picture_view.h"

using namespace velliro;

namespace {

// What Preview reads from the open window before closing it; the empty strings, null image and
// false modal flag stay as they are if no window was found when the timer fired.
struct Lines {
  QString caption, file, index, size;
  QImage picture;
  bool modal = false;
};

// Runs the modal preview; while it is up, reads the window and closes it with OK.
Lines Preview(const QString& path, int frame, const UiLanguage& language = {},
              const QString& screenshot = {}) {
  Lines seen;
  // A zero-delay timer fires only once an event loop runs, here the modal loop inside
  // ShowPicturePreview, so the window already exists; the reference captures stay valid because
  // seen is returned only after ShowPicturePreview returns.
  QTimer::singleShot(0, [&] {
    TFrmPreview* w = FrmPreview();
    // Without a window nothing is clicked, and the defaults in seen make the calling test's
    // comparisons fail.
    if (w == nullptr) return;
    seen = {w->LabelCaption->text(), w->LabelFile1->text(),      w->LabelIndex1->text(),
            w->LabelSize1->text(),   w->PictureView1->Picture(), w->isModal()};
    if (!screenshot.isEmpty()) w->Snapshot().save(screenshot);
    // Clicking OK closes the modal window, which lets ShowPicturePreview return to Preview.
    w->BtnOk->click();
  });
  ShowPicturePreview(QStringLiteral("预览"), path, frame, language);
  return seen;
}

// Three 64 x 48 pages: red, green, blue.
QString ThreePageTiff(const QTemporaryDir& dir) {
  const QString path = dir.filePath("pages.tif");
  std::vector<vips::VImage> pages;
  for (const std::vector<double>& rgb :
       {std::vector<double>{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}) {
    // new_from_image turns the black 64 x 48 image into a constant image with one band per rgb
    // value, cast to 8-bit bands.
    pages.push_back(vips::VImage::black(64, 48).new_from_image(rgb).cast(VIPS_FORMAT_UCHAR));
  }
  // With across set to 1 the pages stack vertically into a 64 x 144 strip; copy gives an image
  // whose metadata can be set.
  vips::VImage joined =
      vips::VImage::arrayjoin(pages, vips::VImage::option()->set("across", 1)).copy();
  // A page height of 48 makes tiffsave write the strip as three pages, so frame 2 is rows 96 to
  // 143, the blue one.
  joined.set("page-height", 48);
  joined.tiffsave(path.toUtf8().constData());
  return path;
}

void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
  // The changed button is always the left one, while buttons gives the held set, so a release
  // passes Qt::NoButton.
  QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace

class PicturePreviewTest : public QObject {
  Q_OBJECT

 private slots:
  // VIPS_INIT returns 0 on success and must precede ThreePageTiff's vips calls.
  void initTestCase() { QVERIFY(VIPS_INIT("picture_preview_uitest") == 0); }

  void linesForTheThirdFrameOfAMultiPageFile() {
    QTemporaryDir dir;
    const QString path = ThreePageTiff(dir);
    const Lines seen = Preview(path, 2);
    QVERIFY(seen.modal);
    QCOMPARE(seen.caption, QString("预览"));
    QCOMPARE(seen.file, "File name: " + path);
    QCOMPARE(seen.index, QString("Image index: 2"));
    QCOMPARE(seen.size, QString("Size: 64x48"));
    QCOMPARE(seen.picture.size(), QSize(64, 48));
    // Blue proves the index counts from zero: 0 red, 1 green, 2 blue.
    QCOMPARE(seen.picture.pixel(10, 10), qRgb(0, 0, 255));
    QVERIFY(FrmPreview() == nullptr);  // destroyed when closed
  }

  void linesForALargePictureShrunkToFit() {
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.png");
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    QVERIFY(image.save(path));
    const Lines seen =
        Preview(path, 0, {}, QStringLiteral(VELLIRO_BINARY_DIR "/picture_preview.png"));
    QCOMPARE(seen.size, QString("Size: 1024x768"));
    QCOMPARE(seen.index, QString("Image index: 0"));
  }

  void unreadablePicturesShowWhy() {
    QTemporaryDir dir;
    // One file exists with text that is not a picture; gone.png is never written, giving two
    // different read failures.
    std::ofstream(dir.filePath("broken.png").toStdString()) << "not a picture";
    for (const QString& name : {QStringLiteral("broken.png"), QStringLiteral("gone.png")}) {
      QString reason;
      bool shown = false;
      QTimer::singleShot(0, [&] {
        TFrmPreview* w = FrmPreview();
        if (w == nullptr) return;
        reason = w->LabelReason->text();
        shown = w->LabelReason->isVisibleTo(w);
        w->BtnOk->click();
      });
      // The last argument is a format whose %1 the reader's message fills, shown on the line after
      // the file name.
      ShowPicturePreview(QStringLiteral("预览"), dir.filePath(name), 0, {},
                         QStringLiteral("无法读取：%1"));
      QVERIFY2(shown, qPrintable(name));
      QVERIFY2(reason.startsWith(name + QStringLiteral("\n无法读取：")), qPrintable(reason));
      // The prefix "\n无法读取：" is 6 characters, so a longer label means the reader's own words
      // follow it.
      QVERIFY2(reason.size() > name.size() + 6, qPrintable(reason));  // with the reader's words
    }
  }

  void missingFileAndTranslatedWords() {
    QTemporaryDir dir;
    const Lines missing = Preview(dir.filePath("gone.png"), 0);
    // A missing file leaves all three information lines as N/A and the view without a picture.
    QCOMPARE(QStringList({missing.file, missing.index, missing.size}),
             QStringList({"N/A", "N/A", "N/A"}));
    QVERIFY(missing.picture.isNull());

    // A language file named after the UiLanguage name in its directory supplies the labels and the
    // caption.
    std::ofstream(dir.filePath("Deutsch.isl").toStdString())
        << "[FrmPreview]\nLabelFile.Caption=Datei\nLabelIndex.Caption=Bild\n"
           "LabelSize.Caption=Größe\nLabelCaption.Caption=Vorschau\n";
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString path = dir.filePath("small.png");
    QVERIFY(image.save(path));
    const Lines seen = Preview(path, 0, UiLanguage{"Deutsch", dir.path().toStdString()});
    QCOMPARE(seen.caption, QString("Vorschau"));  // the file's caption wins
    QCOMPARE(seen.file, "Datei: " + path);
    QCOMPARE(seen.index, QString("Bild: 0"));
    QCOMPARE(seen.size, QString("Größe: 30x20"));
  }

  void shrunkPictureIsRepaintedWhenReplaced() {
    TPictureView view;
    view.resize(200, 100);
    QImage picture(400, 200, QImage::Format_RGB32);
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
      // View point (100, 50) maps to picture point (200, 100) at zoom 0.5, so the check sees the
      // new colour only if the view repaints.
      picture.fill(colour);  // same size, same zoom: only the pixels differ
      view.SetPicture(picture);
      QCOMPARE(view.grab().toImage().pixel(100, 50), colour.rgb());
    }
  }

  void wheelZoomsAboutTheMouseAndDragScrolls() {
    TPictureView view;
    view.resize(200, 100);
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    view.SetPicture(picture);
    // A 400 x 200 picture in a 200 x 100 view fits at 0.5.
    QCOMPARE(view.Zoom(), 0.5);  // shrunk to fit
    QCOMPARE(view.Origin(), QPointF(0, 0));

    const QPointF mouse(150, 40);
    // The picture point under the mouse: (150, 40) / 0.5 = (300, 80).
    const QPointF under = (mouse - view.Origin()) / view.Zoom();
    // An angle delta of 240 is two notches of 120, each multiplying the zoom by 1.25: 0.5 becomes
    // 0.78125.
    QWheelEvent wheel(mouse, view.mapToGlobal(mouse), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    QCOMPARE(view.Zoom(), 0.5 * 1.25 * 1.25);
    // The origin shifts to (150, 40) - (300, 80) x 0.78125 = (-84.375, -22.5), keeping (300, 80)
    // under the mouse.
    QCOMPARE((mouse - view.Origin()) / view.Zoom(), under);  // the same picture point

    const QPointF before = view.Origin();
    SendMouse(&view, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseMove, {90, 45}, Qt::LeftButton);
    SendMouse(&view, QEvent::MouseButtonRelease, {90, 45}, Qt::NoButton);
    // The origin moves by the drag's own delta; the 312.5 x 156.25 picture still covers the 200 x
    // 100 view after it.
    QCOMPARE(view.Origin(), before + QPointF(-10, -5));

    SendMouse(&view, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton);
    // A drag of (800, 850) would push the origin past (0, 0), uncovering the view's top-left, so
    // it stops there.
    SendMouse(&view, QEvent::MouseMove, {900, 900}, Qt::LeftButton);  // no scrolling past the edge
    QCOMPARE(view.Origin(), QPointF(0, 0));
  }
};

// QTEST_MAIN builds the application and runs the private slots, initTestCase first.
QTEST_MAIN(PicturePreviewTest)
#include "picture_preview_uitest.moc"
