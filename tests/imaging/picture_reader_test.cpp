/*
 * Tests ReadPicture, ReadPictureSize, ReadFailureReason and FrameCount on files each test writes
 * into its own TempFolder. The files are made by libvips savers, by ImageMagick through
 * magicksave, or byte by byte. Read parameters are given as a frame, then a minimum width and
 * height. Reads also report the full picture size, which the tests compare with the decoded bitmap
 * and with the size-only read. Checks probe a few pixels, the pixel format and alpha rows rather
 * than whole images.
 */
#include "imaging/picture_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "imaging/format_table.h"
#include "picture_fixture_helpers.h"
#include "support/oriented_fixture.h"

namespace velliro {
namespace {

using fixtures::BilevelPage;
using fixtures::HasQuadrants;
using fixtures::Quadrants;
using fixtures::TempFolder;
using vips::VImage;

// Page i has red i * 100, green 255 - i * 100 and blue 0. Page 2 is therefore (200, 55, 0), which
// the frame checks below look for.
VImage Frames(int count) {  // a tall image of count pages, each one flat colour
  VImage all;
  for (int i = 0; i < count; ++i) {
    VImage page = (VImage::black(40, 30, VImage::option()->set("bands", 3)) +
                   std::vector<double>{i * 100.0, 255.0 - i * 100.0, 0})
                      .cast(VIPS_FORMAT_UCHAR);
    all = i == 0 ? page : all.join(page, VIPS_DIRECTION_VERTICAL);
  }
  all = all.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  // page-height 30 tells the savers to write the tall image as count pages of 30 rows each.
  all.set("page-height", 30);
  return all;
}

// The bilevel page written by hand: libvips' own PBM writer misplaces the last bits of
// rows whose width is not a multiple of 8. In PBM a 1 bit is black.
std::string BilevelPbm(int width, int height) {
  std::string out = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  for (int y = 0; y < height; ++y) {
    // Rows pad to whole bytes: 70 pixels take (70 + 7) / 8 = 9 bytes.
    std::string row((width + 7) / 8, '\0');
    for (int x = 0; x < width; ++x) {
      const bool black = x < width / 3 || (x == width - 1 && y == 0);
      // Pixel x sets bit 7 - x % 8 of byte x / 8, most significant bit first.
      if (black) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    out += row;
  }
  return out;
}

// The bilevel page as pf1g: black left third, white elsewhere, black top right pixel.
::testing::AssertionResult IsBilevelPage(const TPictureBitmap& b) {
  if (b.PixelFormat() != TPixelFormat::pf1g) return ::testing::AssertionFailure() << "not pf1g";
  const int w = b.Width();
  // In pf1g a set bit is white, the reverse of PBM. The left third and the top right pixel must be
  // clear; the middle and the pixel below the corner must be set.
  if (b.GetBit(0, 5) || !b.GetBit(w / 2, 5) || b.GetBit(w - 1, 0) || !b.GetBit(w - 1, 1)) {
    return ::testing::AssertionFailure() << "wrong bits";
  }
  return ::testing::AssertionSuccess();
}

TEST(ReadPicture, ReadsTheFormatsOfTheTable) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
    int frame;
    std::function<::testing::AssertionResult(const TPictureBitmap&)> check;
  };
  // quadrants(t) makes a check with tolerance t; magick(format) makes a writer that saves through
  // ImageMagick.
  const auto quadrants = [](int tolerance) {
    return [tolerance](const TPictureBitmap& b) { return HasQuadrants(b, tolerance); };
  };
  const auto bilevel = [](const TPictureBitmap& b) { return IsBilevelPage(b); };
  const auto magick = [](const char* format) {
    return [format](const std::filesystem::path& f) {
      Quadrants(64, 48).magicksave(f.c_str(), VImage::option()->set("format", format));
    };
  };
  // The JPEG cases allow 40 levels for lossy coding, and deep.png allows 1 for the step from 16 to
  // 8 bits. The GIF and DCX cases read frame 2, and scan.tif reads page 1.
  const Case cases[] = {
      {"photo.jpg", [](auto f) { Quadrants(64, 48).jpegsave(f.c_str()); }, 0, quadrants(40)},
      {"photo.png", [](auto f) { Quadrants(64, 48).pngsave(f.c_str()); }, 0, quadrants(0)},
      {"deep.png",
       [](auto f) {
         (Quadrants(64, 48).cast(VIPS_FORMAT_USHORT) * 257)
             .cast(VIPS_FORMAT_USHORT)
             .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))
             .pngsave(f.c_str());
       },
       0, quadrants(1)},
      {"grey.png",
       [](auto f) { (VImage::xyz(64, 48)[0] * 3).cast(VIPS_FORMAT_UCHAR).pngsave(f.c_str()); }, 0,
       [](const TPictureBitmap& b) {
         // At x = 10 the grey written is 10 * 3 = 30, expected back as equal red, green and blue.
         const auto p = fixtures::Rgb(b, 10, 3);
         return p == std::array<int, 3>{30, 30, 30}
                    ? ::testing::AssertionSuccess()
                    : ::testing::AssertionFailure() << p[0] << "," << p[1];
       }},
      {"photo.webp",
       [](auto f) {
         Quadrants(64, 48).webpsave(f.c_str(), VImage::option()->set("lossless", true));
       },
       0, quadrants(0)},
      {"photo.bmp", magick("bmp"), 0, quadrants(0)},
      {"photo.tga", magick("tga"), 0, quadrants(0)},  // stored bottom-up
      {"photo.vda", magick("tga"), 0, quadrants(0)},  // Targa without a signature, other name
      {"scan.g3n",
       [](auto f) {
         BilevelPage(72, 20).magicksave(f.c_str(), VImage::option()->set("format", "fax"));
       },
       0,
       [](const TPictureBitmap& b) {  // raw G3 fax data; ImageMagick makes its pages 1728 wide
         // Only x = 0 (black) and x = 50 (white, past 72 / 3 = 24) are probed, because the width
         // read back is not 72.
         return b.PixelFormat() == TPixelFormat::pf1g && !b.GetBit(0, 5) && b.GetBit(50, 5)
                    ? ::testing::AssertionSuccess()
                    : ::testing::AssertionFailure() << "not the fax";
       }},
      {"photo.pcx", magick("pcx"), 0, quadrants(0)},
      {"photo.psd", magick("psd"), 0, quadrants(0)},
      {"photo.dng", [](auto f) { Quadrants(64, 48).jpegsave(f.c_str()); }, 0,
       quadrants(40)},  // raw name, JPEG inside
      {"frames.gif", [](auto f) { Frames(3).gifsave(f.c_str()); }, 2,
       [](const TPictureBitmap& b) {
         const auto p = fixtures::Rgb(b, 5, 5);
         // Page 2 is (200, 55, 0); page 0 or page 1 would fail these limits.
         return p[0] > 190 && p[1] < 70 ? ::testing::AssertionSuccess()
                                        : ::testing::AssertionFailure() << p[0] << "," << p[1];
       }},
      {"frames.dcx",
       [](auto f) { Frames(3).magicksave(f.c_str(), VImage::option()->set("format", "dcx")); }, 2,
       [](const TPictureBitmap& b) {
         const auto p = fixtures::Rgb(b, 5, 5);
         return p[0] > 190 && p[1] < 70 ? ::testing::AssertionSuccess()
                                        : ::testing::AssertionFailure() << p[0] << "," << p[1];
       }},
      {"scan.tif",
       [](auto f) {
         VImage pages =
             BilevelPage(70, 20).join(BilevelPage(70, 20), VIPS_DIRECTION_VERTICAL).copy();
         pages.set("page-height", 20);
         pages.tiffsave(f.c_str(),
                        VImage::option()
                            ->set("bitdepth", 1)
                            ->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_CCITTFAX4));
       },
       1, bilevel},
      {"scan.png",
       [](auto f) { BilevelPage(70, 20).pngsave(f.c_str(), VImage::option()->set("bitdepth", 1)); },
       0, bilevel},
      {"mixed.png",
       [](auto f) {
         // 20 bilevel rows sit above 5 rows of grey 128, 25 rows in all, so (3, 22) lies in the
         // grey.
         BilevelPage(70, 20)
             .join((VImage::black(70, 5) + 128).cast(VIPS_FORMAT_UCHAR), VIPS_DIRECTION_VERTICAL)
             .pngsave(f.c_str());
       },
       0,
       [](const TPictureBitmap& b) {  // grey only below black and white rows: colour after all
         // (0, 5) black, (35, 5) white and the black corner (69, 0) must keep their values after
         // widening to colour.
         const bool ok = b.PixelFormat() == TPixelFormat::pf24RGB &&
                         fixtures::Rgb(b, 0, 5)[0] == 0 && fixtures::Rgb(b, 35, 5)[0] == 255 &&
                         fixtures::Rgb(b, 69, 0)[0] == 0 &&
                         fixtures::Rgb(b, 3, 22) == std::array<int, 3>{128, 128, 128};
         return ok ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "rows widened wrongly";
       }},
      {"scan.pbm", [](auto f) { fixtures::WriteBytes(f, BilevelPbm(70, 20)); }, 0, bilevel},
      {"scan.bmp",
       [](auto f) {
         BilevelPage(70, 20).magicksave(f.c_str(),
                                        VImage::option()->set("format", "bmp")->set("bitdepth", 1));
       },
       0, bilevel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir / c.name;
    c.write(file);
    TPictureSize full;
    // With no minimum size asked, nothing is shrunk, so the full size, the bitmap and the
    // header-only size must all agree.
    const TPictureBitmap b = ReadPicture(file, {c.frame, 0, 0}, &full);
    // check returns an AssertionResult, so the failure text says which pixel was wrong.
    EXPECT_TRUE(c.check(b));
    EXPECT_EQ(full.width, b.Width());
    EXPECT_EQ(full.height, b.Height());
    const TPictureSize header = ReadPictureSize(file, c.frame);
    EXPECT_EQ(header.width, b.Width());
    EXPECT_EQ(header.height, b.Height());
  }
}

TEST(ReadPicture, KeepsAlphaAndGreyAlpha) {
  TempFolder dir;
  // Alpha is 255 on the left half (x < 32) and 0 on the right.
  const VImage alpha = (VImage::xyz(64, 48)[0] >= 32).ifthenelse(0, 255).cast(VIPS_FORMAT_UCHAR);
  Quadrants(64, 48).bandjoin(alpha).pngsave((dir / "rgba.png").c_str());
  (VImage::black(64, 48) + 90)
      .cast(VIPS_FORMAT_UCHAR)
      .bandjoin(alpha)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W))
      .pngsave((dir / "greya.png").c_str());

  const TPictureBitmap rgba = ReadPicture(dir / "rgba.png", {});
  ASSERT_TRUE(rgba.HasAlpha());
  EXPECT_TRUE(HasQuadrants(rgba, 0));
  // At row 10, x = 5 is in the opaque left half and x = 40 in the transparent right half.
  EXPECT_EQ(rgba.AlphaRow(10)[5], 255);
  EXPECT_EQ(rgba.AlphaRow(10)[40], 0);

  const TPictureBitmap small = ReadPicture(dir / "rgba.png", {0, 16, 12});  // averaged by 4
  ASSERT_EQ(small.Width(), 16);
  ASSERT_TRUE(small.HasAlpha());
  EXPECT_EQ(fixtures::Rgb(small, 3, 2), (std::array<int, 3>{255, 0, 0}));  // opaque half only
  EXPECT_EQ(fixtures::Rgb(small, 3, 9), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(small.AlphaRow(3)[2], 255);
  // Small column 12 covers source columns 48 to 51, all of them transparent.
  EXPECT_EQ(small.AlphaRow(3)[12], 0);

  const TPictureBitmap grey = ReadPicture(dir / "greya.png", {});
  ASSERT_TRUE(grey.HasAlpha());
  // Grey with alpha is widened to pf24RGB rather than kept as grey.
  EXPECT_EQ(grey.PixelFormat(), TPixelFormat::pf24RGB);
  EXPECT_EQ(fixtures::Rgb(grey, 3, 3), (std::array<int, 3>{90, 90, 90}));
  EXPECT_EQ(grey.AlphaRow(3)[50], 0);
}

TEST(ReadPicture, TurnsByExifOrientationAndIgnoresInvalidValues) {
  TempFolder dir;
  const VImage upright = Quadrants(64, 48);
  // Values 0 and 9 lie outside EXIF's 1 to 8 and must be ignored; every value must still read back
  // upright.
  for (int orientation = 0; orientation <= 9; ++orientation) {
    SCOPED_TRACE(orientation);
    const auto file = dir / ("o" + std::to_string(orientation) + ".jpg");
    // For each value, the stored pixels come from fixtures::StoredForOrientation, and the tag is
    // set to match.
    VImage stored = fixtures::StoredForOrientation(upright, orientation).copy();
    stored.set("orientation", orientation);
    stored.jpegsave(file.c_str(), VImage::option()->set("Q", 95));
    TPictureSize full;
    const TPictureBitmap b = ReadPicture(file, {}, &full);
    ASSERT_EQ(b.Width(), 64);
    ASSERT_EQ(b.Height(), 48);
    EXPECT_EQ(full.width, 64);
    EXPECT_EQ(full.height, 48);
    // The tolerance is 40 levels because every file here is JPEG.
    EXPECT_TRUE(HasQuadrants(b, 40));
    const TPictureSize header = ReadPictureSize(file, 0);
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 48);
  }
}

TEST(ReadPicture, ConvertsCmykAndEmbeddedProfilesToSrgb) {
  TempFolder dir;
  // Red in CMYK (no cyan, no black), written the Adobe way (inverted) by libjpeg.
  VImage cmyk = (VImage::black(32, 32, VImage::option()->set("bands", 4)) +
                 std::vector<double>{0, 255, 255, 0})
                    .cast(VIPS_FORMAT_UCHAR)
                    .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
  cmyk.jpegsave((dir / "cmyk.jpg").c_str());
  // CMYK red should come out strongly red in sRGB; the bounds are loose to allow for the
  // conversion.
  const auto red = fixtures::Rgb(ReadPicture(dir / "cmyk.jpg", {}), 16, 16);
  EXPECT_GT(red[0], 180);
  EXPECT_LT(red[1], 90);
  EXPECT_LT(red[2], 90);

  // The same quadrants stored in Display P3 numbers, with the P3 profile embedded.
  const VImage p3 =
      Quadrants(64, 48).icc_transform("p3", VImage::option()->set("input_profile", "srgb"));
  p3.pngsave((dir / "p3.png").c_str());
  EXPECT_TRUE(HasQuadrants(ReadPicture(dir / "p3.png", {}), 8));
  // At (5, 5), in the red quadrant, the P3 numbers must differ from sRGB's 255, or a reader that
  // ignores the profile would pass.
  EXPECT_LT(p3.getpoint(5, 5)[0], 245) << "the fixture must differ from sRGB";
}

TEST(ReadPicture, ShrinksOnLoadButNeverBelowTheSizeAsked) {
  TempFolder dir;
  Quadrants(800, 600).jpegsave((dir / "big.jpg").c_str());
  Quadrants(800, 600).pngsave((dir / "big.png").c_str());
  BilevelPage(800, 600).pngsave((dir / "scan.png").c_str());
  VImage turned = Quadrants(800, 600).rot270().copy();
  turned.set("orientation", 6);
  turned.jpegsave((dir / "turned.jpg").c_str());
  struct Case {
    const char* file;
    int min_w, min_h, want_w, want_h;
    const char* why;
  };
  // Example: asking 150 x 100 from 800 x 600, 1/8 gives 100 x 75, which is short in height, so 1/4
  // gives 200 x 150. For the PNG, factor 5 gives 160 x 120, while factor 6 would give only 133
  // wide. When 401 wide is asked, factor 2 already gives just 400.
  const Case cases[] = {
      {"big.jpg", 0, 0, 800, 600, "no size asked: full size"},
      {"big.jpg", 150, 100, 200, 150, "1/4 meets both, 1/8 would not"},
      {"big.jpg", 100, 75, 100, 75, "exactly 1/8"},
      {"big.jpg", 101, 10, 200, 150, "one pixel more than 1/8 allows"},
      {"big.jpg", 900, 900, 800, 600, "asking more than there is"},
      {"turned.jpg", 200, 140, 200, 150, "sizes asked upright for a turned photo"},
      {"big.png", 150, 100, 160, 120, "a PNG photo is averaged down by a whole factor"},
      {"big.png", 401, 100, 800, 600, "no whole factor fits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TPictureSize full;
    const TPictureBitmap b = ReadPicture(dir / c.file, {0, c.min_w, c.min_h}, &full);
    EXPECT_EQ(b.Width(), c.want_w);
    EXPECT_EQ(b.Height(), c.want_h);
    // full reports the upright size before any shrinking.
    EXPECT_EQ(full.width, 800);
    EXPECT_EQ(full.height, 600);
    EXPECT_TRUE(HasQuadrants(b, 40));
  }
  const TPictureBitmap scan = ReadPicture(dir / "scan.png", {0, 100, 100});
  // Although 100 x 100 would allow a factor of 6, a bilevel scan is read at full size.
  EXPECT_EQ(scan.PixelFormat(), TPixelFormat::pf1g) << "a scan is never averaged into grey";
  EXPECT_EQ(scan.Width(), 800);
}

TEST(ReadPicture, BadInputFailsWithPictureReadError) {
  TempFolder dir;
  Quadrants(64, 48).jpegsave((dir / "good.jpg").c_str());
  Quadrants(64, 48).pngsave((dir / "good.png").c_str());
  Quadrants(64, 48).magicksave((dir / "good.bmp").c_str(), VImage::option()->set("format", "bmp"));
  const std::string jpeg = fixtures::ReadBytes(dir / "good.jpg");
  const std::string png = fixtures::ReadBytes(dir / "good.png");
  fixtures::WriteBytes(dir / "empty.jpg", "");
  fixtures::WriteBytes(dir / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  fixtures::WriteBytes(dir / "cut.png", png.substr(0, png.size() / 2));
  fixtures::WriteBytes(dir / "notes.jpg", "just some text, not a picture\n");
  fixtures::WriteBytes(dir / "notes.cr2", "just some text, not a picture\n");
  // The header claims 100000 x 100000 but holds no pixels.
  fixtures::WriteBytes(dir / "huge.png", fixtures::PngHeaderOnly(100000, 100000));
  // A real JPEG whose frame header claims 65000 x 65000 pixels.
  std::string huge_jpeg = jpeg;
  // Finds the baseline frame header marker. Its height and width follow the two-byte length and
  // the one-byte precision, at offsets 5 to 8.
  const auto sof = huge_jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  huge_jpeg.replace(sof + 5, 4, "\xFD\xE8\xFD\xE8");
  fixtures::WriteBytes(dir / "huge.jpg", huge_jpeg);
  // A folder with a picture's name must fail like a bad file.
  std::filesystem::create_directory(dir / "folder.png");

  struct Case {
    const char* name;
    TReadParams params;
  };
  // good.jpg has only frame 0, so frames 1 and -1 fail; good.bmp checks the same through
  // ImageMagick.
  const Case cases[] = {
      {"missing.jpg", {}},      {"empty.jpg", {}},
      {"cut.jpg", {}},          {"cut.png", {}},
      {"notes.jpg", {}},        {"notes.cr2", {}},
      {"huge.png", {}},         {"huge.png", {0, 100, 100}},
      {"huge.jpg", {}},         {"huge.jpg", {0, 100, 100}},  // shrunk, then the data run out
      {"folder.png", {}},       {"good.jpg", {1, 0, 0}},
      {"good.jpg", {-1, 0, 0}}, {"good.bmp", {1, 0, 0}},  // no second frame, through ImageMagick
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(ReadPicture(dir / c.name, c.params), PictureReadError);
  }
  // The size-only read must also fail where no header can be found.
  for (const char* name : {"missing.jpg", "empty.jpg", "notes.jpg", "folder.png"}) {
    EXPECT_THROW(ReadPictureSize(dir / name, 0), PictureReadError) << name;
  }
}

TEST(ReadFailureReason, TakesTheFileOutOfAReadersMessageOnly) {
  TempFolder dir;
  Quadrants(64, 48).jpegsave((dir / "good.jpg").c_str());
  const std::string jpeg = fixtures::ReadBytes(dir / "good.jpg");
  // The name holds a colon and quotes, characters that can also appear in the message text.
  fixtures::WriteBytes(dir / "cut: a \"quoted\" name.jpg", jpeg.substr(0, jpeg.size() / 2));
  fixtures::WriteBytes(dir / "empty.jpg", "");
  struct Case {
    const char* name;
    const char* reason_starts;
  };
  for (const Case& c : {Case{"cut: a \"quoted\" name.jpg", "the file is cut short"},
                        Case{"empty.jpg", "the file is empty"}}) {
    SCOPED_TRACE(c.name);
    try {
      ReadPicture(dir / c.name, {});
      ADD_FAILURE() << "read";
    } catch (const PictureReadError& e) {
      // rfind with position 0 checks that the reason starts with the expected text.
      EXPECT_EQ(ReadFailureReason(e.what(), dir / c.name).rfind(c.reason_starts, 0), 0u)
          << e.what();
      // Another file's name is not taken out.
      EXPECT_EQ(ReadFailureReason(e.what(), dir / "other.jpg"), e.what());
    }
  }
  // A message that is not one of the reader's own passes through unchanged, even though it names
  // the file.
  EXPECT_EQ(ReadFailureReason("Picture \"a.png\" is too large", "a.png"),
            "Picture \"a.png\" is too large");
}

TEST(ReadPicture, ReadsUnicodeNamesOnSeveralThreads) {
  TempFolder dir;
  const auto file = dir / "照片 [1] ü.jpg";
  Quadrants(64, 48).jpegsave((dir / "plain.jpg").c_str());
  // The file is saved under a plain name and then renamed, so only the reader opens the Unicode
  // path.
  std::filesystem::rename(dir / "plain.jpg", file);
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      // Four threads each read five times with shrinking, so 20 good reads are expected.
      for (int k = 0; k < 5; ++k) good += HasQuadrants(ReadPicture(file, {0, 16, 12}), 40) ? 1 : 0;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(good, 20);
}

TEST(FrameCount, CountsAsTheFormatTableSays) {
  TempFolder dir;
  Quadrants(64, 48).jpegsave((dir / "photo.jpg").c_str());
  Frames(3).gifsave((dir / "frames.gif").c_str());
  Frames(4).tiffsave((dir / "pages.tif").c_str());
  Frames(2).magicksave((dir / "layers.psd").c_str(), VImage::option()->set("format", "psd"));
  Frames(2).magicksave((dir / "icons.ico").c_str(), VImage::option()->set("format", "ico"));
  Frames(3).magicksave((dir / "pages.dcx").c_str(), VImage::option()->set("format", "dcx"));
  std::filesystem::copy_file(dir / "pages.tif", dir / "pages.jpg");
  fixtures::WriteBytes(dir / "notes.jpg", "not a picture");
  fixtures::WriteBytes(dir / "notes.nef", "not a picture");
  Quadrants(64, 48).jpegsave((dir / "photo.dng").c_str());
  fixtures::WriteBytes(dir / "empty.gif", "");
  std::filesystem::create_directory(dir / "folder.png");
  struct Case {
    const char* name;
    int frames;
    const char* why;
  };
  const Case cases[] = {
      {"photo.jpg", 1, "single frame"},
      {"frames.gif", 3, "GIF frames"},
      {"pages.tif", 4, "TIFF pages"},
      {"pages.jpg", 4, "counted by content, not by name"},
      {"layers.psd", 1, "PSD counts one whatever its layers"},
      {"icons.ico", 2, "images of an icon"},
      {"pages.dcx", 3, "pages of a multi-page PCX"},
      {"notes.jpg", 0, "unreadable"},
      {"notes.nef", 0, "unreadable raw"},
      {"photo.dng", 1, "raw name, JPEG inside"},
      {"empty.gif", 0, "frames that cannot be counted"},
      {"folder.png", 0, "a folder"},
      {"missing.png", 0, "missing"},
  };
  // Unreadable, empty and missing files, and folders, count 0 frames rather than throwing.
  for (const auto& c : cases) EXPECT_EQ(FrameCount(dir / c.name), c.frames) << c.why;
}

}  // namespace
}  // namespace velliro
