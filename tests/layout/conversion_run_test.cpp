/*
 * Drives RunConversion end to end: each test writes pictures, converts them under chosen
 * PageSettings and reads the PDF back with ReadPdf to check page sizes, placed boxes, pixel sizes
 * and page text. The tests cover grid placement for three block positions and two qualities, page
 * breaks with numbers and progress, picture-size pages, Unicode paths with document information,
 * and identical bytes for any thread count. The last test rebuilds a document through PageGrid,
 * DrawPageNumber and TPDFBuilder step by step, which fixes the order RunConversion must follow.
 */
#include "layout/core/conversion_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "layout/core/page_grid.h"
#include "layout/core/page_number.h"
#include "layout_test_helpers.h"
#include "pdf/pdf_builder.h"
#include "support/scoped_env.h"

namespace velliro {
namespace {
namespace fs = std::filesystem;
using namespace layout_test;

struct Box {
  double x, y, width, height;
};

// Pixel sizes must match exactly and the box within 0.01; why is appended to each failure so a
// looping test names its case.
void ExpectPlaced(const PlacedImage& image, int pixel_width, int pixel_height, Box box,
                  const std::string& why) {
  EXPECT_EQ(image.pixel_width, pixel_width) << why;
  EXPECT_EQ(image.pixel_height, pixel_height) << why;
  EXPECT_NEAR(image.x, box.x, 0.01) << why;
  EXPECT_NEAR(image.y, box.y, 0.01) << why;
  EXPECT_NEAR(image.width, box.width, 0.01) << why;
  EXPECT_NEAR(image.height, box.height, 0.01) << why;
}

// Other fields keep their defaults, which the tests below show give a 595 x 842 page whose area
// inside the margin is 538 x 786 from 28, so each of the 2 x 2 cells is 269 wide and 393 high.
PageSettings TwoByTwoA4() {
  PageSettings settings;
  settings.rows = 2;
  settings.columns = 2;
  settings.compression = Compression::LZW;  // lossless and quick
  return settings;
}

TEST(ConversionRunTest, WorkedExampleEndToEnd) {
  const fs::path dir = FreshDir("worked_example");
  WritePicture(dir / "a.png", 400, 300, Fill::Quadrants);
  WritePicture(dir / "b.png", 100, 100, Fill::Quadrants);
  WritePicture(dir / "c.jpg", 200, 500, Fill::Quadrants, "Q=95");
  const ImageEntryVector entries({{dir / "a.png"}, {dir / "b.png"}, {dir / "c.jpg"}});

  struct Case {
    int position;
    Box first, second, third;
  };
  // Columns take their widest picture and rows their tallest, so the block is 269 + 100 = 369 by
  // 202 + 393 = 595 in the 538 x 786 area at 28. Position 0 puts it at 28, 8 at 28 + 169 = 197 and
  // 28 + 191 = 219, and 4 halfway, where 112.5 and 123.5 land on 112 and 123. Each picture is
  // centred in its cell.
  const Case cases[] = {
      {4, {112, 123, 269, 202}, {381, 174, 100, 100}, {168, 325, 157, 393}},
      {0, {28, 28, 269, 202}, {297, 79, 100, 100}, {84, 230, 157, 393}},
      {8, {197, 219, 269, 202}, {466, 270, 100, 100}, {253, 421, 157, 393}},
  };
  for (const Case& c : cases) {
    const std::string why = "position " + std::to_string(c.position);
    PageSettings settings = TwoByTwoA4();
    settings.position = c.position;
    const fs::path pdf = dir / ("out" + std::to_string(c.position) + ".pdf");
    RunConversion(entries, settings, pdf);
    const auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 1u) << why;
    EXPECT_EQ(pages[0].width, 595);
    EXPECT_EQ(pages[0].height, 842);
    ASSERT_EQ(pages[0].images.size(), 3u) << why;
    // Shown sizes fit the 269 x 393 cell: a gives 300 * 269 / 400 = 201.75, so 202 high, c gives
    // 200 * 393 / 500 = 157.2, so 157 wide, and b is not enlarged.
    ExpectPlaced(pages[0].images[0], 295, 222, c.first, why);
    ExpectPlaced(pages[0].images[1], 100, 100, c.second, why);
    ExpectPlaced(pages[0].images[2], 166, 414, c.third, why);
  }

  // The quality decides the pixels kept, also for the JPEG read shrunk on load.
  struct QualityCase {
    int quality;
    int sizes[3][2];
  };
  // Quality 0 keeps the shown sizes as pixels and 100 each file's full size; the default used
  // above gave 295 x 222 and 166 x 414, in between.
  const QualityCase qualities[] = {
      {0, {{269, 202}, {100, 100}, {157, 393}}},
      {100, {{400, 300}, {100, 100}, {200, 500}}},
  };
  for (const QualityCase& c : qualities) {
    PageSettings settings = TwoByTwoA4();
    settings.quality = c.quality;
    const fs::path pdf = dir / ("quality" + std::to_string(c.quality) + ".pdf");
    RunConversion(entries, settings, pdf);
    const auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(pages[0].images[i].pixel_width, c.sizes[i][0]) << "quality " << c.quality;
      EXPECT_EQ(pages[0].images[i].pixel_height, c.sizes[i][1]) << "quality " << c.quality;
    }
  }
}

TEST(ConversionRunTest, PagesBreakEveryRowsTimesColumnsAndCarryTheirNumbers) {
  const fs::path dir = FreshDir("page_breaks");
  ImageEntryVector entries;
  for (int i = 0; i < 5; ++i) {
    const fs::path file = dir / ("p" + std::to_string(i) + ".png");
    WritePicture(file, 1000, 400, Fill::Quadrants);
    entries.Add({file});
  }
  PageSettings settings = TwoByTwoA4();
  settings.page_numbers = true;
  settings.quality = 0;
  std::vector<int> progress;
  ConversionOptions options;
  // Called once per entry with its index and the count; the indices must arrive in order, and
  // every call returns true.
  options.progress = [&](int index, int count) {
    EXPECT_EQ(count, 5);
    progress.push_back(index);
    return true;
  };
  RunConversion(entries, settings, dir / "out.pdf", options);
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4}));

  const auto pages = ReadPdf(dir / "out.pdf");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].images.size(), 4u);
  ASSERT_EQ(pages[1].images.size(), 1u);
  // The fifth picture alone is centred as a block of one: 269 x 108 in 538 x 786 at 28.
  ExpectPlaced(pages[1].images[0], 269, 108, {162, 367, 269, 108}, "last page");
  // Each page's content draws its own 1-based number with Tj, in font /F0 at size 18.
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].content.find("(" + std::to_string(p + 1) + ") Tj"), std::string::npos)
        << "page number on page " << p + 1;
    EXPECT_NE(pages[p].content.find("/F0 18"), std::string::npos);
  }

  // Four pictures fill exactly one page; no empty page follows.
  entries.Entries().pop_back();
  RunConversion(entries, settings, dir / "four.pdf");
  EXPECT_EQ(ReadPdf(dir / "four.pdf").size(), 1u);
}

TEST(ConversionRunTest, PictureSizeModeGivesEachPictureItsOwnPage) {
  const fs::path dir = FreshDir("picture_size");
  WritePicture(dir / "wide.png", 300, 200, Fill::Quadrants);
  WritePicture(dir / "huge.png", 20000, 300, Fill::Quadrants);
  WritePicture(dir / "small.png", 100, 80, Fill::Quadrants);
  // Sizes known by the list for one entry, read from the file for the others.
  const ImageEntryVector entries(
      {{dir / "wide.png", 0, 90, 300, 200}, {dir / "huge.png"}, {dir / "small.png", 0, 0}});
  PageSettings settings;
  settings.mode = PageSizeMode::PictureSize;
  settings.rows = settings.columns = 3;  // ignored in this mode
  settings.margin = 1.0;
  // Scale and quality 100 keep each picture at its own size in both page units and pixels.
  settings.scale = 100;
  settings.quality = 100;
  settings.compression = Compression::LZW;
  RunConversion(entries, settings, dir / "out.pdf");

  const auto pages = ReadPdf(dir / "out.pdf");
  ASSERT_EQ(pages.size(), 3u);
  // Turned: 200 + 57 wide, 300 + 57 high; the picture keeps its size inside m = 28.
  EXPECT_EQ(pages[0].width, 257);
  EXPECT_EQ(pages[0].height, 357);
  ASSERT_EQ(pages[0].images.size(), 1u);
  ExpectPlaced(pages[0].images[0], 200, 300, {28, 28, 200, 300}, "turned picture");
  // 20000 + 57 by 300 + 57 is too long: scaled to 14400 by Round(357 * 14400 / 20057).
  // The margin shrinks with the page (28 -> 20), so the picture fills the 14360 x 216
  // inside it as it would have filled the full-size page, with no white bands.
  EXPECT_EQ(pages[1].width, 14400);
  EXPECT_EQ(pages[1].height, 256);
  ASSERT_EQ(pages[1].images.size(), 1u);
  // The drawn height follows the width: 300 * 14360 / 20000 = 215.4, so 215 within the 216
  // available.
  ExpectPlaced(pages[1].images[0], 20000, 300, {20, 20, 14360, 215}, "limited page");
  EXPECT_EQ(pages[2].width, 100 + 57);
  EXPECT_EQ(pages[2].height, 80 + 57);
}

TEST(ConversionRunTest, UnicodeNamesAndDocumentInformation) {
  const fs::path dir = FreshDir("unicode") / "文件夹 ü";
  fs::create_directories(dir);
  WritePicture(dir / "图片 é.png", 60, 40, Fill::Quadrants);
  PageSettings settings;
  settings.title = "标题 Ünïcode";
  settings.subject = "Plain subject";
  const fs::path pdf = dir / "文档 ü.pdf";
  RunConversion(ImageEntryVector({{dir / "图片 é.png"}}), settings, pdf);

  ASSERT_TRUE(fs::exists(pdf));
  const auto pages = ReadPdf(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].images.size(), 1u) << "the picture with a Unicode name was read";
  int status = 0;
  // pdfinfo prints one information field per line; a non-zero status stops the test before the
  // text is searched.
  const std::string info = RunCommand("pdfinfo " + Quoted(pdf), &status);
  ASSERT_EQ(status, 0) << info;
  EXPECT_NE(info.find("标题 Ünïcode\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Plain subject\n"), std::string::npos) << info;
  // The creator line appears though the settings never set one.
  EXPECT_NE(info.find("Velliro\n"), std::string::npos) << "creator\n" << info;
  EXPECT_EQ(info.find("Author:"), std::string::npos) << "empty texts are left out";
  EXPECT_EQ(info.find("Keywords:"), std::string::npos);
  EXPECT_EQ(info.find("Producer:"), std::string::npos);
}

TEST(ConversionRunTest, SameBytesWithOneThreadAndWithFour) {
  const fs::path dir = FreshDir("threads");
  ImageEntryVector entries;
  // Angles cycle 0, 90, 180, 270 over bilevel TIFFs, JPEGs and half-clear PNGs whose sizes vary by
  // index.
  for (int i = 0; i < 12; ++i) {
    const int angle = (i % 4) * 90;
    fs::path file;
    if (i % 3 == 0) {
      file = dir / ("scan" + std::to_string(i) + ".tif");
      WritePicture(file, 300 + 7 * i, 420, Fill::Bilevel);
    } else if (i % 3 == 1) {
      file = dir / ("photo" + std::to_string(i) + ".jpg");
      WritePicture(file, 640, 480 + 9 * i, Fill::Quadrants, "Q=90");
    } else {
      file = dir / ("clear" + std::to_string(i) + ".png");
      WritePicture(file, 200 + i, 150, Fill::HalfClear);
    }
    entries.Add({file, 0, angle});
  }
  // Thirteen entries at four per page give the four pages checked below, so the missing file still
  // takes its place.
  entries.Add({dir / "missing.png"});
  PageSettings settings = TwoByTwoA4();
  settings.compression = Compression::JPEG;
  settings.page_numbers = true;

  const test_support::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
  std::string first;
  // One thread runs first and its file becomes the reference that 2, 4 and 3 threads must match
  // byte for byte.
  for (int threads : {1, 2, 4, 3}) {
    ConversionOptions options;
    options.threads = threads;
    const fs::path pdf = dir / ("out" + std::to_string(threads) + ".pdf");
    RunConversion(entries, settings, pdf, options);
    const std::string bytes = ReadFileBytes(pdf);
    if (first.empty()) {
      first = bytes;
      EXPECT_EQ(ReadPdf(pdf).size(), 4u);
      // Scans stay bilevel through turning and shrinking, so they get fax coding.
      EXPECT_NE(bytes.find("/CCITTFaxDecode"), std::string::npos);
    } else {
      EXPECT_TRUE(bytes == first) << threads << " threads wrote other bytes";
    }
  }
}

// The parallel run must write what the plain page routines write one by one.
TEST(ConversionRunTest, ParallelRunWritesWhatThePlainGridRoutinesWrite) {
  const fs::path dir = FreshDir("plain_grid");
  WritePicture(dir / "a.jpg", 400, 300, Fill::Quadrants, "Q=90");
  WritePicture(dir / "b.tif", 100, 100, Fill::Bilevel);
  WritePicture(dir / "c.png", 200, 500, Fill::HalfClear);
  const ImageEntryVector entries(
      {{dir / "a.jpg", 0, 90}, {dir / "b.tif"}, {dir / "c.png", 0, 270}, {dir / "none.png"}});
  PageSettings settings = TwoByTwoA4();
  // One row of two columns gives two cells per page, so the four entries, the missing one
  // included, fill two pages.
  settings.rows = 1;
  settings.compression = Compression::G3TwoD;
  settings.page_numbers = true;
  settings.position = 7;
  settings.title = "Same";

  const test_support::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
  ConversionOptions options;
  options.threads = 2;
  RunConversion(entries, settings, dir / "run.pdf", options);

  // Per page: NewPage, BuildGrid with page size, margin 28, one row and two columns, LoadCell for
  // each cell, AlignGrid, DrawGrid, then the page number; one grid serves both pages.
  TPDFBuilder builder;
  PageGrid grid(settings.quality);
  for (int page = 0; page < 2; ++page) {
    builder.NewPage(595, 842);
    grid.BuildGrid(595, 842, 28, 1, 2);
    for (int k = 0; k < 2; ++k) {
      // Entries go in order, page * 2 + k, with none.png loading into the last cell like any
      // other.
      const ImageEntry entry = entries.Entry(page * 2 + k);
      grid.LoadCell(entry.file, entry.frame, entry.angle, k);
    }
    grid.AlignGrid(settings.position);
    grid.DrawGrid(builder, settings.compression);
    DrawPageNumber(builder, 595, 842);
  }
  // Only title and creator are filled, matching what the run writes for these settings.
  TPDFInfoTexts info;
  info.title = "Same";
  info.creator = "Velliro";
  builder.SaveToFile(dir / "plain.pdf", info, 0.0);

  EXPECT_TRUE(ReadFileBytes(dir / "run.pdf") == ReadFileBytes(dir / "plain.pdf"));
  EXPECT_EQ(ReadPdf(dir / "run.pdf").size(), 2u);
}

}  // namespace
}  // namespace velliro
