/*
 * Checks TPDFBuilder::EncodeImage and the image placement done by AddImage. It covers the stream
 * dictionary for each pixel format and compression, raw rows copied without padding and with bytes
 * reordered, soft masks, content-stream placement, box sizing, repeated bitmaps, encoding apart
 * from adding, encoding on several threads, and refusal of bad input. Saves use a fixed default ID
 * and date 1, so output repeats.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pdf/pdf_builder.h"
#include "pdf/pdf_test_helpers.h"

namespace velliro {
namespace {

using pdftest::SameBytes;
using pdftest::Written;

class PDFImage : public pdftest::TempFolderTest {
 protected:
  // SOURCE_DATE_EPOCH is removed so the date 1 passed by Save is the one used.
  void SetUp() override {
    TempFolderTest::SetUp();
    ::unsetenv("SOURCE_DATE_EPOCH");
  }
  static std::string Save(TPDFBuilder& builder) {
    builder.SetDocumentIdSource([] { return TPDFDocumentId{}; });
    std::ostringstream out;
    builder.SaveToStream(out, {}, 1);
    return out.str();
  }
  static std::string PageContent(const std::string& pdf) {
    // Object 4 is page 1's content here too, because image objects follow the page's content and
    // page objects.
    const std::size_t data = pdf.find("stream\n", pdf.find("4 0 obj\n")) + 7;
    return pdf.substr(data, pdf.find("\nendstream", data) - data);
  }
  // The dictionary of a stream's bytes, up to and without "\nstream\n".
  static std::string DictionaryOf(const std::string& stream_bytes) {
    return stream_bytes.substr(0, stream_bytes.find("\nstream\n"));
  }
  // Data start 8 bytes in, after "\nstream\n", and the final 10 bytes, "\nendstream", are dropped.
  static std::string DataOf(const std::string& stream_bytes) {
    const std::size_t at = stream_bytes.find("\nstream\n") + 8;
    return stream_bytes.substr(at, stream_bytes.size() - at - 10);
  }
};

TEST_F(PDFImage, DictionaryPerFormatAndCompression) {
  const TPictureBitmap bilevel = pdftest::BilevelPicture(37, 5, 1);
  const TPictureBitmap colour = pdftest::ColourPicture(800, 600, 1);
  const std::string ccitt_tail =
      "/ColorSpace /DeviceGray\n/BitsPerComponent 1\n/Width 37\n/Height 5";
  // K -1 selects pure two-dimensional coding (G4), and K 1 selects mixed one- and two-dimensional
  // coding (G3 2D), as CCITTFaxDecode defines them.
  const auto ccitt = [&](int k) {
    return "/Filter /CCITTFaxDecode\n/DecodeParms << /K " + std::to_string(k) +
           "\n/BlackIs1 true\n/Columns 37\n/Rows 5\n/EndOfLine false\n/Uncompressed true\n"
           "/EncodedByteAlign false\n/EndOfBlock false\n>>\n" +
           ccitt_tail;
  };
  const std::string raw_colour =
      "/ColorSpace /DeviceRGB\n/BitsPerComponent 8\n/Width 800\n/Height 600";
  // Bilevel images always use DeviceGray at 1 bit, and JPEG on them falls back to G3 2D. Colour
  // images take only JPEG or LZW as filters; the fax and run-length codes leave them raw RGB.
  const struct {
    const char* why;
    const TPictureBitmap* bitmap;
    Compression code;
    std::string after_length;
  } cases[] = {
      {"bilevel raw", &bilevel, Compression::None, ccitt_tail},
      {"bilevel run-length: filter is an array", &bilevel, Compression::RunLength,
       "/Filter [/RunLengthDecode ]\n" + ccitt_tail},
      {"bilevel G4", &bilevel, Compression::G4, ccitt(-1)},
      {"bilevel G3 2D", &bilevel, Compression::G3TwoD, ccitt(1)},
      {"bilevel JPEG becomes G3 2D", &bilevel, Compression::JPEG, ccitt(1)},
      {"bilevel LZW", &bilevel, Compression::LZW, "/Filter /LZWDecode\n" + ccitt_tail},
      {"colour raw", &colour, Compression::None, raw_colour},
      {"colour run-length is raw", &colour, Compression::RunLength, raw_colour},
      {"colour G4 is raw", &colour, Compression::G4, raw_colour},
      {"colour G3 is raw", &colour, Compression::G3TwoD, raw_colour},
      {"colour JPEG", &colour, Compression::JPEG, "/Filter /DCTDecode\n" + raw_colour},
      {"colour LZW", &colour, Compression::LZW, "/Filter /LZWDecode\n" + raw_colour},
  };
  for (const auto& c : cases) {
    const TPDFEncodedImage image = TPDFBuilder::EncodeImage(*c.bitmap, c.code);
    ASSERT_TRUE(image.image);
    EXPECT_FALSE(image.mask);
    EXPECT_TRUE(image.image->IsSpilled()) << c.why;
    const std::string expected = "<< /Type /XObject\n/Subtype /Image\n/Length " +
                                 std::to_string(image.image->DataSize()) + "\n" + c.after_length +
                                 "\n>>";
    EXPECT_TRUE(SameBytes(expected, DictionaryOf(Written(*image.image)))) << c.why;
  }
  const TPDFEncodedImage raw = TPDFBuilder::EncodeImage(colour, Compression::G4);
  // Raw colour data is three bytes per pixel: 800 * 600 * 3 = 1,440,000 bytes.
  EXPECT_EQ(raw.image->DataSize(), 800u * 600 * 3);
}

TEST_F(PDFImage, RawDataTakesOnlyThePixelBytesOfEachRow) {
  TPictureBitmap bilevel(10, 2, TPixelFormat::pf1g);  // 2 data bytes, stride 4
  for (int y = 0; y < 2; ++y) {
    std::uint8_t* row = bilevel.Row(y);
    row[0] = static_cast<std::uint8_t>(0xA0 + y);
    row[1] = 0xC0;
    row[2] = row[3] = 0xEE;  // padding must not be copied
  }
  // Only (10 + 7) / 8 = 2 bytes per row are copied, so the two rows join into four bytes.
  EXPECT_EQ(DataOf(Written(*TPDFBuilder::EncodeImage(bilevel, Compression::None).image)),
            "\xA0\xC0\xA1\xC0");

  TPictureBitmap colour(2, 2, TPixelFormat::pf24RGB);  // 6 data bytes, stride 8
  for (int y = 0; y < 2; ++y) {
    std::uint8_t* row = colour.Row(y);
    // Row y holds letters from 'a' + 8y, so row 0 is a to h and row 1 is i to p.
    for (int i = 0; i < 8; ++i) row[i] = static_cast<std::uint8_t>('a' + 8 * y + i);
  }
  // Blue, green, red become red, green, blue; bytes g, h and o, p are padding.
  EXPECT_EQ(DataOf(Written(*TPDFBuilder::EncodeImage(colour, Compression::None).image)),
            "cbafedkjinml");
}

TEST_F(PDFImage, SoftMaskComesFirstAndNamesSkipIt) {
  TPictureBitmap picture(3, 2, TPixelFormat::pf24RGB);
  picture.AddAlpha();
  for (int y = 0; y < 2; ++y) {
    // Alpha values 0, 10, up to 50 become the 6-byte gray mask stream, in row order.
    for (int x = 0; x < 3; ++x)
      picture.AlphaRow(y)[x] = static_cast<std::uint8_t>(10 * (3 * y + x));
  }
  TPictureBitmap bilevel_with_alpha(8, 1, TPixelFormat::pf1g);
  bilevel_with_alpha.AddAlpha();

  TPDFBuilder builder;
  builder.NewPage(100, 100);
  builder.AddImage(0, 0, 0, 0, picture, 0, 1, Compression::LZW);            // mask 6, image 7
  builder.AddImage(0, 0, 0, 0, bilevel_with_alpha, 0, 1, Compression::G4);  // no mask: 8
  const std::string pdf = Save(builder);

  EXPECT_NE(pdf.find("6 0 obj\n<< /Length 6\n/Type /XObject\n/Subtype /Image\n"
                     "/ColorSpace /DeviceGray\n/BitsPerComponent 8\n/Width 3\n/Height 2\n>>\n"
                     "stream\n" +
                     std::string("\0\x0A\x14\x1E\x28\x32", 6) + "\nendstream"),
            std::string::npos);
  EXPECT_NE(pdf.find("/Width 3\n/Height 2\n/SMask 6 0 R\n>>"), std::string::npos);
  // The mask uses up name index 0, so the colour image is lm1 and the bilevel image lm2.
  EXPECT_NE(pdf.find("/XObject << /lm1 7 0 R\n/lm2 8 0 R\n>>"), std::string::npos);
  // No /SMask follows object 8, because alpha on a 1-bit bitmap makes no mask.
  EXPECT_EQ(pdf.find("/SMask", pdf.find("8 0 obj")), std::string::npos);
  const std::string content = PageContent(pdf);
  EXPECT_NE(content.find("/lm1 Do"), std::string::npos);
  EXPECT_NE(content.find("/lm2 Do"), std::string::npos);
}

TEST_F(PDFImage, PlacingContentLines) {
  TPDFBuilder builder;
  builder.NewPage(595, 842);
  const TPictureBitmap picture = pdftest::ColourPicture(40, 30, 2);
  builder.AddImage(400, 300, 97, 50, picture, 0, 1, Compression::JPEG);
  // Angle 90 adds a rotation cm line before the scale, and alpha 0.5 selects GSF127.
  builder.AddImage(400, 300, 97, 50, picture, 90, 0.5, Compression::JPEG);
  EXPECT_TRUE(SameBytes(
      "\nq\n1. 0. 0. 1. 297.00 642.00 cm\n400.00 0. 0. 300.00 0. 0. cm"
      "\n1. 0. 0. 1. -0.50 -0.50 cm\n/GSF255 gs\n/lm0 Do\nQ"
      "\nq\n1. 0. 0. 1. 297.00 642.00 cm\n0.00 1.00 -1.00 0.00 0 0 cm"
      "\n400.00 0. 0. 300.00 0. 0. cm\n1. 0. 0. 1. -0.50 -0.50 cm\n/GSF127 gs\n/lm1 Do\nQ",
      PageContent(Save(builder))));
}

TEST_F(PDFImage, BoxSizeRules) {
  const TPictureBitmap picture = pdftest::ColourPicture(200, 100, 3);
  const struct {
    int width, height;
    const char* translate;
    const char* scale;
    const char* why;
  } cases[] = {
      {0, 0, "100.00 950.00", "200.00 0. 0. 100.00", "0 is the bitmap's size"},
      {-1, 50, "50.00 975.00", "100.00 0. 0. 50.00", "-1 width follows the height"},
      {80, -1, "40.00 980.00", "80.00 0. 0. 40.00", "-1 height follows the width"},
      {0, -1, "100.00 950.00", "200.00 0. 0. 100.00", "-1 height after width 0"},
      {-30, -20, "15.00 990.00", "30.00 0. 0. 20.00", "other negatives count absolutely"},
      {-1, 0, "0.50 950.00", "1.00 0. 0. 100.00", "-1 uses the unresolved height 0: below 1"},
      {3, 1, "1.50 999.50", "3.00 0. 0. 1.00", "odd sizes centre on halves"},
  };
  // For a box at 0, 0 on a 1000-high page, the translation is (width / 2, 1000 - height / 2).
  // Width 80 with height -1 scales 100 by 80 / 200 to 40, giving 40.00 980.00.
  for (const auto& c : cases) {
    TPDFBuilder builder;
    builder.NewPage(1000, 1000);
    builder.AddImage(c.width, c.height, 0, 0, picture, 0, 1, Compression::None);
    const std::string expected = std::string("\nq\n1. 0. 0. 1. ") + c.translate + " cm\n" +
                                 c.scale +
                                 " 0. 0. cm\n1. 0. 0. 1. -0.50 -0.50 cm\n/GSF255 gs"
                                 "\n/lm0 Do\nQ";
    EXPECT_TRUE(SameBytes(expected, PageContent(Save(builder)))) << c.why;
  }
}

TEST_F(PDFImage, SameBitmapTwiceGivesTwoObjects) {
  const TPictureBitmap picture = pdftest::BilevelPicture(16, 16, 4);
  TPDFBuilder builder;
  builder.NewPage(100, 100);
  builder.AddImage(0, 0, 0, 0, picture, 0, 1, Compression::G4);
  builder.AddImage(0, 0, 50, 50, picture, 0, 1, Compression::G4);
  const std::string pdf = Save(builder);
  // Each AddImage encodes and writes its own object even for the same bitmap, so lm0 and lm1 point
  // at byte-identical objects 6 and 7.
  EXPECT_NE(pdf.find("/XObject << /lm0 6 0 R\n/lm1 7 0 R\n>>"), std::string::npos);
  const std::string six = pdf.substr(pdf.find("6 0 obj\n") + 8);
  const std::string seven = pdf.substr(pdf.find("7 0 obj\n") + 8);
  EXPECT_EQ(six.substr(0, six.find("endobj")), seven.substr(0, seven.find("endobj")));
}

TEST_F(PDFImage, EncodedHalfGivesTheSameBytesAsAddImage) {
  TPictureBitmap picture = pdftest::ColourPicture(20, 10, 5);
  picture.AddAlpha();
  TPDFBuilder direct;
  direct.NewPage(100, 100);
  direct.AddImage(50, -1, 10, 20, picture, 30, 0.75, Compression::LZW);
  TPDFBuilder split;
  split.NewPage(100, 100);
  TPDFEncodedImage encoded = TPDFBuilder::EncodeImage(picture, Compression::LZW);
  // EncodeImage followed by AddEncodedImage must give exactly the bytes AddImage gives with the
  // same arguments, including the mask object.
  split.AddEncodedImage(50, -1, 10, 20, std::move(encoded), 30, 0.75);
  EXPECT_TRUE(SameBytes(Save(direct), Save(split)));
}

TEST_F(PDFImage, EncodingOnSeveralThreadsGivesTheSameStreams) {
  TPictureBitmap colour = pdftest::ColourPicture(120, 80, 6);
  colour.AddAlpha();
  const TPictureBitmap bilevel = pdftest::BilevelPicture(300, 200, 6);
  const struct {
    const TPictureBitmap* bitmap;
    Compression code;
  } jobs[] = {
      {&colour, Compression::JPEG},       {&colour, Compression::LZW},
      {&bilevel, Compression::G4},        {&bilevel, Compression::G3TwoD},
      {&bilevel, Compression::RunLength}, {&colour, Compression::None},
  };
  // serial holds reference bytes made on one thread. Each worker writes only its own parallel
  // slot, so the slots need no lock.
  std::vector<std::string> serial, parallel(std::size(jobs));
  for (const auto& job : jobs) {
    const TPDFEncodedImage image = TPDFBuilder::EncodeImage(*job.bitmap, job.code);
    serial.push_back(Written(*image.image) + (image.mask ? Written(*image.mask) : ""));
  }
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < std::size(jobs); ++i) {
    threads.emplace_back([&, i] {
      // Three rounds per thread give the encoders more chances to overlap, and the last round's
      // bytes are the ones kept.
      for (int round = 0; round < 3; ++round) {
        const TPDFEncodedImage image = TPDFBuilder::EncodeImage(*jobs[i].bitmap, jobs[i].code);
        parallel[i] = Written(*image.image) + (image.mask ? Written(*image.mask) : "");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < std::size(jobs); ++i)
    EXPECT_TRUE(SameBytes(serial[i], parallel[i])) << i;
}

TEST_F(PDFImage, RefusesWhatCannotBeEncoded) {
  // A width of 0 leaves no pixels to encode, so invalid_argument is expected.
  EXPECT_THROW(
      TPDFBuilder::EncodeImage(TPictureBitmap(0, 5, TPixelFormat::pf1g), Compression::None),
      std::invalid_argument);
  // The first code past the known ones, as a damaged settings value would give it.
  int unknown = 0;
  while (IsKnownCompression(static_cast<Compression>(unknown))) ++unknown;
  EXPECT_THROW(
      TPDFBuilder::EncodeImage(pdftest::ColourPicture(2, 2, 1), static_cast<Compression>(unknown)),
      std::invalid_argument);
}

}  // namespace
}  // namespace velliro
