// Thumbnails from the desktop's shared cache, from a camera's EXIF preview, and the cache
// entries we write for the pictures we decode.
#include <sys/stat.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "imagelist/picture_fixtures.h"
#include "imagelist/shared_thumbnail_cache.h"
#include "imagelist/thumbnail_maker.h"
#include "support/scoped_env.h"

using namespace velliro;
using namespace velliro::test;
using velliro::test_support::ScopedEnv;

namespace {

// Box every thumbnail here must fit: a 400x300 picture scales by 80/400 = 0.2 to 80x60, and a
// turned 600x800 one by 100/800 = 0.125 to 75x100.
const QSize kBox(80, 100);

// Whole seconds of the file's modification time, the form the Thumb::MTime text is compared in; if
// stat fails, the zeroed struct gives 0.
qint64 MTimeOf(const QString& file) {
  struct stat st {};
  ::stat(QFile::encodeName(file).constData(), &st);
  return st.st_mtime;
}

// Only the nine permission bits, so the file-type bits of st_mode do not spoil comparisons with
// 0600 or 0700.
int ModeOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mode & 0777;
}

// Samples three quarters of the way down, below the dark band WritePicture paints over the top
// quarter, so the result is the fill colour; on a 128x96 entry that is pixel (64, 72).
QColor Middle(const QImage& image) {
  return image.pixelColor(image.width() / 2, image.height() * 3 / 4);
}

// Each channel may differ by up to 23, which is enough for JPEG loss and scaling and far below the
// gap between the red, green, blue and fill colours the tests tell apart.
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
         std::abs(a.blue() - b.blue()) < 24;
}

QByteArray Jpeg(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// Little-endian, low byte first, as the "II" TIFF header below declares.
void Put16(QByteArray& out, int v) { out.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); }
void Put32(QByteArray& out, quint32 v) {
  Put16(out, int(v & 0xFFFF));
  Put16(out, int(v >> 16));
}
// One 12-byte IFD entry with a count of 1, its value held inline in the last four bytes.
void PutEntry(QByteArray& out, int tag, int type, quint32 value) {
  Put16(out, tag);
  Put16(out, type);
  Put32(out, 1);
  Put32(out, value);
}

// A camera-like JPEG: a red main picture of the given size with an EXIF block holding the
// orientation and a green preview of preview_size.
QString WriteCameraJpeg(const QDir& dir, const QString& name, QSize size, QSize preview_size,
                        int orientation) {
  // A red main picture and a green preview, so Middle of the thumbnail tells which one was used.
  const QByteArray main = Jpeg(size, QColor(220, 30, 30));
  const QByteArray preview = Jpeg(preview_size, QColor(30, 200, 30));
  QByteArray tiff("II*\0", 4);
  // IFD0 starts right after the 8-byte header.
  Put32(tiff, 8);  // IFD0
  Put16(tiff, 1);
  // Orientation tag, type 3 (SHORT).
  PutEntry(tiff, 0x0112, 3, quint32(orientation));
  // Offset of IFD1: 8 header bytes, 2 for the count, 12 for the one entry and 4 for this offset,
  // so 26.
  Put32(tiff, 8 + 2 + 12 + 4);  // IFD1 follows
  Put16(tiff, 2);
  // Where the preview bytes begin: 8, plus 18 for IFD0, plus 2 and 24 for IFD1's count and two
  // entries, plus 4 for its next-offset, so 56, just past the end of the table.
  const quint32 data_at = 8 + 18 + 2 + 2 * 12 + 4;
  // Offset (0x0201) and length (0x0202) of the embedded JPEG, both type 4 (LONG); the offset
  // counts from the start of the TIFF block, not from the start of the file.
  PutEntry(tiff, 0x0201, 4, data_at);
  PutEntry(tiff, 0x0202, 4, quint32(preview.size()));
  // A zero next-IFD offset ends the chain.
  Put32(tiff, 0);
  tiff += preview;
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray app1("\xFF\xE1", 2);
  // The big-endian segment length counts its own two bytes but not the FF E1 marker.
  app1.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF));
  // Spliced in after the two-byte start-of-image marker, so APP1 is the first segment.
  const QByteArray file = main.left(2) + app1 + body + main.mid(2);
  const QString path = dir.filePath(name);
  QFile out(path);
  out.open(QIODevice::WriteOnly);
  out.write(file);
  return path;
}

// Writes a solid 128x96 entry where the cache would look for the file, with the chosen URI and
// MTime but no Thumb::Size or size texts, so a reader must take the full size from the file.
void PlantEntry(const SharedThumbnailCache& cache, const QString& file, QColor colour,
                const QString& uri, qint64 mtime) {
  QDir().mkpath(cache.Folder());
  QImage image(128, 96, QImage::Format_ARGB32);
  image.fill(colour);
  image.setText("Thumb::URI", uri);
  image.setText("Thumb::MTime", QString::number(mtime));
  QVERIFY(image.save(cache.EntryPath(file), "PNG"));
}

}  // namespace

class SharedThumbnailCacheTest : public QObject {
  Q_OBJECT

 private slots:
  // The variable is set before each test so that the cache's Folder resolves under cache_home_
  // rather than the user's real cache.
  void init() {
    QVERIFY(files_.isValid() && cache_home_.isValid());
    env_ = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", cache_home_.path().toStdString());
  }
  // Resetting restores the variable. Removing the thumbnails folder keeps one test's or row's
  // entries from serving the next, because files_ reuses names such as planted.png.
  void cleanup() {
    env_.reset();
    QDir(cache_home_.path() + "/thumbnails").removeRecursively();
  }

  // The entry we write for a decoded picture, read back as any other program would.
  void WritesEntryAsTheStandardSays() {
    // The space and the '#' exercise percent-encoding in the URI.
    const QString file = WritePicture(QDir(files_.path()), "red picture #1.png", {400, 300});
    const Thumbnail thumb = MakeThumbnail(ThumbKey{file.toStdString(), 0}, kBox);
    QVERIFY(!thumb.image.isNull());
    QCOMPARE(thumb.full_size, QSize(400, 300));

    const SharedThumbnailCache cache(kBox);
    QCOMPARE(cache.Folder(), cache_home_.path() + "/thumbnails/normal");
    // Everything outside the unreserved set is escaped except '/', so the space becomes %20 and
    // '#' becomes %23.
    const QByteArray uri = "file://" + QUrl::toPercentEncoding(file, "/");
    QCOMPARE(cache.Uri(file), uri);
    const QString entry = cache.Folder() + '/' +
                          QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
    QCOMPARE(cache.EntryPath(file), entry);

    QImageReader reader(entry, "png");
    QImage written = reader.read();
    QVERIFY(!written.isNull());
    // The stored entry is sized for a 128 box, not for kBox: 400x300 becomes 128x96.
    QCOMPARE(written.size(), QSize(128, 96));
    QVERIFY(written.hasAlphaChannel());
    QCOMPARE(written.text("Thumb::URI").toUtf8(), uri);
    // This MTime is what later makes the entry count as current.
    QCOMPARE(written.text("Thumb::MTime"), QString::number(MTimeOf(file)));
    QCOMPARE(written.text("Thumb::Size"), QString::number(QFileInfo(file).size()));
    QCOMPARE(written.text("Thumb::Image::Width"), QString("400"));
    QVERIFY(Near(Middle(written), QColor(200, 60, 40)));

    QCOMPARE(ModeOf(entry), 0600);
    QCOMPARE(ModeOf(cache.Folder()), 0700);
    QCOMPARE(ModeOf(cache_home_.path() + "/thumbnails"), 0700);
    // Nothing but the entry: the temporary file was renamed, not left behind.
    QCOMPARE(QDir(cache.Folder()).entryList(QDir::Files).size(), 1);

    // Frames past the first are not the file's thumbnail and are never stored.
    const QString gif = WriteFrames(QDir(files_.path()), "frames.gif", 3);
    // Frame 1 still gets a thumbnail, but no entry.
    QVERIFY(!MakeThumbnail(ThumbKey{gif.toStdString(), 1}, kBox).image.isNull());
    QVERIFY(!QFile::exists(cache.EntryPath(gif)));
  }

  // A planted entry is used only when it was made from the file as it is now.
  void ReadsEntryOnlyWhenCurrent_data() {
    QTest::addColumn<qint64>("mtime_shift");
    QTest::addColumn<bool>("other_uri");
    QTest::addColumn<bool>("used");
    QTest::newRow("current") << qint64(0) << false << true;
    QTest::newRow("file changed since") << qint64(-5) << false << false;
    // A matching MTime with another file's URI must also be refused.
    QTest::newRow("entry of another file") << qint64(0) << true << false;
  }
  void ReadsEntryOnlyWhenCurrent() {
    QFETCH(qint64, mtime_shift);
    QFETCH(bool, other_uri);
    QFETCH(bool, used);
    const QString file = WritePicture(QDir(files_.path()), "planted.png", {400, 300});
    const SharedThumbnailCache cache(kBox);
    const QString uri = other_uri ? QString("file:///elsewhere.png") : QString(cache.Uri(file));
    PlantEntry(cache, file, QColor(20, 40, 230), uri, MTimeOf(file) + mtime_shift);

    const Thumbnail thumb = MakeThumbnail(ThumbKey{file.toStdString(), 0}, kBox);
    QVERIFY(!thumb.image.isNull());
    // The 128x96 entry and a fresh decode both fit kBox as 80x60, so only the colour shows which
    // one was used.
    QCOMPARE(thumb.image.size(), QSize(80, 60));
    QCOMPARE(thumb.full_size, QSize(400, 300));  // from the file when the entry lacks it
    QCOMPARE(Near(Middle(thumb.image), QColor(20, 40, 230)), used);
    QCOMPARE(Near(Middle(thumb.image), QColor(200, 60, 40)), !used);
    // The decode that replaced a refused entry wrote its own, which now carries the file's real
    // MTime.
    if (!used) {
      // Replaced by a current one.
      QCOMPARE(QImage(cache.EntryPath(file)).text("Thumb::MTime"), QString::number(MTimeOf(file)));
    }
  }

  // The camera's preview serves when it is large enough and shows the whole picture;
  // otherwise the picture is decoded.
  void UsesExifPreviewWhenItFits_data() {
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("used");
    QTest::addColumn<QSize>("thumb_size");
    // Same 4:3 shape as the 800x600 main picture, and larger than the 80x60 thumbnail.
    QTest::newRow("preview 160x120") << QSize(160, 120) << 1 << true << QSize(80, 60);
    // Orientation 6 turns the picture: the full size becomes 600x800 and the thumbnail 600 * 0.125
    // = 75 by 100.
    QTest::newRow("turned by EXIF") << QSize(160, 120) << 6 << true << QSize(75, 100);
    // A square preview of a 4:3 picture would hold bars, so it is refused.
    QTest::newRow("other shape (black bars)") << QSize(160, 160) << 1 << false << QSize(80, 60);
    QTest::newRow("smaller than the thumbnail") << QSize(40, 30) << 1 << false << QSize(80, 60);
  }
  void UsesExifPreviewWhenItFits() {
    QFETCH(QSize, preview);
    QFETCH(int, orientation);
    QFETCH(bool, used);
    QFETCH(QSize, thumb_size);
    const QString file =
        WriteCameraJpeg(QDir(files_.path()), "camera.jpg", {800, 600}, preview, orientation);
    const Thumbnail thumb = MakeThumbnail(ThumbKey{file.toStdString(), 0}, kBox);
    QVERIFY(!thumb.image.isNull());
    QCOMPARE(thumb.image.size(), thumb_size);
    // Orientations 5 to 8 swap width and height.
    QCOMPARE(thumb.full_size, orientation >= 5 ? QSize(600, 800) : QSize(800, 600));
    QCOMPARE(Near(Middle(thumb.image), QColor(30, 200, 30)), used);
    QCOMPARE(Near(Middle(thumb.image), QColor(220, 30, 30)), !used);
    // Only pictures we had to decode are stored.
    QCOMPARE(QFile::exists(SharedThumbnailCache(kBox).EntryPath(file)), !used);
  }

 private:
  // Folder for the picture files, shared by all tests.
  QTemporaryDir files_;
  // Folder that XDG_CACHE_HOME points to while a test runs.
  QTemporaryDir cache_home_;
  // Held from init to cleanup, so the variable is set only during a test.
  std::unique_ptr<ScopedEnv> env_;
};

QTEST_MAIN(SharedThumbnailCacheTest)
#include "shared_thumbnail_cache_uitest.moc"
