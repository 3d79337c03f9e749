/*
 * Checks TPDFBuilder by comparing its saved bytes with documents built by hand. Pin fixes the
 * document ID and the clock so output repeats. Document rebuilds the header, the numbered objects,
 * the cross-reference table and the trailer, with the offsets the builder must write. The other
 * checks cover object numbering, font and alpha resource names, information-text encoding, date
 * formatting, SOURCE_DATE_EPOCH, the ten-digit offset limit, unseekable and failing outputs, and
 * the rule that placing content needs a page.
 */
#include "pdf/pdf_builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "pdf/pdf_document_info.h"
#include "pdf/pdf_test_helpers.h"
#include "support/scoped_env.h"

namespace velliro {
namespace {

using pdftest::SameBytes;

// 2024-01-31 23:59:59, the last second of January 2024.
constexpr double kPinnedDate = 45322 + 86399.0 / 86400;
// Must hold the same bytes that kPinnedIdText spells in uppercase hex, since the trailer prints
// the ID that way.
constexpr TPDFDocumentId kPinnedId = {0x0A, 0x3F, 0x19, 0xC2, 0x01, 0x23, 0x45, 0x67,
                                      0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98};
const char* const kPinnedIdText = "<0A3F19C20123456789ABCDEFFEDCBA98>";

class PDFBuilder : public pdftest::TempFolderTest {
 protected:
  // SOURCE_DATE_EPOCH is removed because, as SourceDateEpochMakesTheOutputReproducible shows, it
  // overrides the date given to SaveToStream and changes the ID.
  void SetUp() override {
    TempFolderTest::SetUp();
    ::unsetenv("SOURCE_DATE_EPOCH");
  }
  // Replaces the random ID source and the clock, so every save of the same content gives the same
  // bytes.
  static void Pin(TPDFBuilder& builder) {
    builder.SetDocumentIdSource([] { return kPinnedId; });
    builder.SetClock([] { return kPinnedDate; });
  }
  // A date of 0 would make the builder ask its clock instead, as CreationDates shows.
  static std::string Save(TPDFBuilder& builder, const TPDFInfoTexts& info = {},
                          double date = kPinnedDate) {
    std::ostringstream out;
    builder.SaveToStream(out, info, date);
    return out.str();
  }
  // Content of page 1, as written in the saved document.
  static std::string PageContent(const std::string& pdf) {
    // In these documents page 1's content is always object 4. Its data start 7 bytes after
    // "stream\n" and end before "\nendstream".
    const std::string start = "4 0 obj\n";
    const std::size_t at = pdf.find(start);
    const std::size_t data = pdf.find("stream\n", at) + 7;
    return pdf.substr(data, pdf.find("\nendstream", data) - data);
  }
};

// The whole file made of the given object bodies, with header, offsets and trailer.
std::string Document(const std::vector<std::string>& bodies, int info_number = 3) {
  std::string pdf = "%PDF-1.4\n%\xC8\xD2\xF0\xFE\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Each offset is taken before the object is appended, so it points at "N 0 obj", and N is the
    // list position plus one.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The subsection starts at 0 and counts the free entry plus one entry per body: four bodies give
  // "0 5".
  pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    const std::string digits = std::to_string(offset);
    // Every entry is exactly 20 bytes: a zero-padded ten-digit offset (15 becomes 0000000015),
    // then " 00000 n \n".
    pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + "\n/Root 1 0 R\n/Info " +
         std::to_string(info_number) + " 0 R\n/ID [" + kPinnedIdText + " " + kPinnedIdText +
         "]>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// With no pages the objects are catalog 1, resources 2, info 3 and a page tree 4 with empty Kids.
TEST_F(PDFBuilder, EmptyDocument) {
  TPDFBuilder builder;
  Pin(builder);
  EXPECT_EQ(builder.PageCount(), 0);
  const std::string expected = Document({
      "<< /Type /Catalog\n/Pages 4 0 R\n>>",
      "<< /ProcSet [/PDF /ImageB ]\n/XObject << >>\n/Font << >>\n/ExtGState << >>\n>>",
      "<< /CreationDate (D:20240131235959)\n>>",
      "<< /Type /Pages\n/Kids []\n/Count 0\n>>",
  });
  EXPECT_TRUE(SameBytes(expected, Save(builder)));
}

// One page gives content 4, page 5, image 6 and page tree 7, with the page tree written after
// every page and image.
TEST_F(PDFBuilder, OnePageWithPictureAndPageNumber) {
  TPDFBuilder builder;
  Pin(builder);
  EXPECT_EQ(builder.NewPage(595, 842), 0);
  EXPECT_EQ(builder.PageCount(), 1);
  TPictureBitmap picture(2, 1, TPixelFormat::pf24RGB);
  // Pixels stored blue, green, red are written red, green, blue, so 1 2 3 4 5 6 becomes 3 2 1 6 5
  // 4 in the image stream.
  const std::uint8_t bgr[] = {1, 2, 3, 4, 5, 6};
  std::copy(bgr, bgr + 6, picture.Row(0));
  // The box centre goes into the first cm line: x = 97 + 400 / 2 = 297, and y = 842 - 50 - 300 / 2
  // = 642, because the top-down y is measured from the page height.
  builder.AddImage(400, 300, 97, 50, picture, 0, 1, Compression::None);
  // Text at y 814 with size 18 lands at 842 - 814 - 18 = 10 from the bottom edge.
  builder.AddText("1", "Times-Roman", 297, 814, 18, 0, 0, 1, 0, 1, 0, 1);
  TPDFInfoTexts info;
  info.creator = "Velliro";

  const std::string content =
      "\nq\n1. 0. 0. 1. 297.00 642.00 cm\n400.00 0. 0. 300.00 0. 0. cm"
      "\n1. 0. 0. 1. -0.50 -0.50 cm\n/GSF255 gs\n/lm0 Do\nQ"
      "\nq\n1. 0. 0. 1. 297.00 10.00 cm\n0.00 0.00 0.00 rg\n/GSF255 gs\n0.00 0.00 0.00 RG"
      "\n/GSS255 gs\n1.00 w\nBT\n/F0 18.00 Tf\n0 Tr\n(1) Tj\nET\nQ";
  const std::string expected = Document({
      "<< /Type /Catalog\n/Pages 7 0 R\n>>",
      "<< /ProcSet [/PDF /ImageB ]\n/XObject << /lm0 6 0 R\n>>\n"
      "/Font << /F0 << /Type /Font\n/Subtype /Type1\n/BaseFont /Times-Roman\n"
      "/Encoding /WinAnsiEncoding\n>>\n>>\n"
      "/ExtGState << /GSF255 << /ca 1\n>>\n/GSS255 << /CA 1\n>>\n>>\n>>",
      "<< /Creator (Velliro)\n/CreationDate (D:20240131235959)\n>>",
      "<< /Length " + std::to_string(content.size()) + "\n>>\nstream\n" + content + "\nendstream",
      "<< /Type /Page\n/Resources 2 0 R\n/MediaBox [0 0 595 842 ]\n/Contents 4 0 R\n"
      "/Parent 7 0 R\n>>",
      "<< /Type /XObject\n/Subtype /Image\n/Length 6\n/ColorSpace /DeviceRGB\n"
      "/BitsPerComponent 8\n/Width 2\n/Height 1\n>>\nstream\n\x03\x02\x01\x06\x05\x04"
      "\nendstream",
      "<< /Type /Pages\n/Kids [5 0 R ]\n/Count 1\n>>",
  });
  const std::string pdf = Save(builder, info);
  EXPECT_TRUE(SameBytes(expected, pdf));
  // The first object follows the 15-byte header, so its entry reads 0000000015.
  EXPECT_NE(pdf.find("xref\n0 8\n0000000000 65535 f \n0000000015 00000 n \n"), std::string::npos);
}

// An alpha image writes its mask object before the image. A new page then takes the next numbers
// for its content and page objects.
TEST_F(PDFBuilder, ObjectsAreNumberedInOrderAndTheTableFindsThem) {
  TPDFBuilder builder;
  Pin(builder);
  builder.NewPage(100, 100);
  TPictureBitmap picture = pdftest::ColourPicture(3, 3, 1);
  picture.AddAlpha();
  builder.AddImage(0, 0, 0, 0, picture, 0, 1, Compression::None);  // mask 6, image 7
  builder.NewPage(200, 100);                                       // content 8, page 9
  EXPECT_EQ(builder.PageCount(), 2);
  const std::string pdf = Save(builder);

  const struct {
    int number;
    const char* starts;
  } objects[] = {
      {4, "<< /Length"},
      {5, "<< /Type /Page\n"},
      {6, "<< /Length 9\n/Type /XObject"},
      {7, "<< /Type /XObject"},
      {8, "<< /Length 0\n"},
      {9, "<< /Type /Page\n"},
      {10, "<< /Type /Pages\n/Kids [5 0 R 9 0 R ]\n/Count 2"},
  };
  const std::size_t xref = pdf.find("\nxref\n") + 1;
  ASSERT_EQ(pdf.substr(xref, 12), "xref\n0 11\n00");
  const std::size_t first_entry = xref + 10 + 20;  // after "xref\n0 11\n" and the free entry
  // Entry n starts 20 * (n - 1) bytes after the first one, because every entry has a fixed width.
  for (int n = 1; n <= 10; ++n) {
    const std::string entry = pdf.substr(first_entry + 20 * (n - 1), 20);
    ASSERT_EQ(entry.substr(10), " 00000 n \n") << "entry " << n << " is 20 bytes";
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    // The offset must land exactly on "n 0 obj\n", whose length is the digit count plus 7.
    EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 7, std::to_string(n) + " 0 obj\n"), 0)
        << "object " << n;
    for (const auto& o : objects) {
      if (o.number != n) continue;
      const std::size_t body = offset + std::to_string(n).size() + 7;
      EXPECT_EQ(pdf.compare(body, std::string(o.starts).size(), o.starts), 0) << "object " << n;
    }
  }
  EXPECT_EQ(pdf.substr(pdf.find("startxref\n") + 10), std::to_string(xref) + "\n%%EOF\n");
}

TEST_F(PDFBuilder, TextContentFragments) {
  const struct {
    const char* why;
    std::string text;
    double angle;
    // Colours are 0x00BBGGRR: stroke 0x80FF00 has red 0, green 255 and blue 128, written as 0.00
    // 1.00 0.50.
    std::uint32_t fill, stroke;
    std::uint8_t mode;
    double width;
    std::string expected;
  } cases[] = {
      {"page number of two digits", "12", 0, 0, 0, 0, 1,
       "\nq\n1. 0. 0. 1. 297.00 10.00 cm\n0.00 0.00 0.00 rg\n/GSF255 gs\n0.00 0.00 0.00 RG"
       "\n/GSS255 gs\n1.00 w\nBT\n/F0 18.00 Tf\n0 Tr\n(12) Tj\nET\nQ"},
      {"angle 90 adds one rotation line", "1", 90, 0, 0, 0, 1,
       "\nq\n1. 0. 0. 1. 297.00 10.00 cm\n0.00 1.00 -1.00 0.00 0 0 cm\n0.00 0.00 0.00 rg"
       "\n/GSF255 gs\n0.00 0.00 0.00 RG\n/GSS255 gs\n1.00 w\nBT\n/F0 18.00 Tf\n0 Tr\n(1) "
       "Tj\nET\nQ"},
      {"colours are 0x00BBGGRR; text escaped; mode and width", "a(b)", 0, 0x0000FF, 0x80FF00, 2,
       0.5,
       "\nq\n1. 0. 0. 1. 297.00 10.00 cm\n1.00 0.00 0.00 rg\n/GSF255 gs\n0.00 1.00 0.50 RG"
       "\n/GSS255 gs\n0.50 w\nBT\n/F0 18.00 Tf\n2 Tr\n(a\\(b\\)) Tj\nET\nQ"},
  };
  for (const auto& c : cases) {
    TPDFBuilder builder;
    Pin(builder);
    builder.NewPage(595, 842);
    builder.AddText(c.text, "Times-Roman", 297, 814, 18, c.angle, c.fill, 1, c.stroke, 1, c.mode,
                    c.width);
    EXPECT_TRUE(SameBytes(c.expected, PageContent(Save(builder)))) << c.why;
  }
}

// Font indexes follow the first use of each standard font. Arial and courier both fall back to F0
// without adding a resource, so only three font dictionaries appear.
TEST_F(PDFBuilder, FontResourcesAreMadeOnceForStandardFontsOnly) {
  TPDFBuilder builder;
  Pin(builder);
  builder.NewPage(100, 100);
  const struct {
    const char* font;
    int index;
  } uses[] = {
      {"Arial", 0},        // not standard: F0, no resource
      {"Times-Roman", 0},  // first standard font
      {"Times-Roman", 0},  // shared
      {"Helvetica", 1},    // second standard font
      {"times-roman", 0},  // registered names are found ignoring case
      {"courier", 0},      // standard names are matched with case: unknown
      {"ZapfDingbats", 2},
  };
  std::string expected_content;
  for (const auto& use : uses) {
    builder.AddText("x", use.font, 0, 0, 10, 0, 0, 1, 0, 1, 0, 1);
  }
  const std::string pdf = Save(builder);
  const std::string content = PageContent(pdf);
  std::size_t at = 0;
  for (const auto& use : uses) {
    at = content.find("\nBT\n/F", at);
    ASSERT_NE(at, std::string::npos);
    // at + 6 skips "\nBT\n/F" and lands on the index digit, which must be followed by a space.
    EXPECT_EQ(content.substr(at + 6, 2), std::to_string(use.index) + " ") << use.font;
    // Moving one past the match lets the next find reach the next text block.
    ++at;
  }
  EXPECT_NE(
      pdf.find("/Font << /F0 << /Type /Font\n/Subtype /Type1\n/BaseFont /Times-Roman\n"
               "/Encoding /WinAnsiEncoding\n>>\n/F1 << /Type /Font\n/Subtype /Type1\n"
               "/BaseFont /Helvetica\n/Encoding /WinAnsiEncoding\n>>\n/F2 << /Type /Font\n"
               "/Subtype /Type1\n/BaseFont /ZapfDingbats\n/Encoding /WinAnsiEncoding\n>>\n>>"),
      std::string::npos);
}

// Names come from alpha times 255, rounded down and clamped to 0..255: 0.5 and 0.501 both give
// 127, 2 gives 255 and -1 gives 0. A name keeps the first alpha it was made with, unclamped, so
// GSF127 says 0.50, GSF255 says 1 and GSS0 says -1.
TEST_F(PDFBuilder, AlphaStatesKeepTheirFirstAlpha) {
  TPDFBuilder builder;
  const struct {
    double alpha;
    bool fill;
    const char* name;
  } uses[] = {
      {0.5, true, "GSF127"}, {0.501, true, "GSF127"}, {1, true, "GSF255"}, {0.5, false, "GSS127"},
      {2, true, "GSF255"},   {-1, false, "GSS0"},     {0, true, "GSF0"},
  };
  for (const auto& use : uses) {
    EXPECT_EQ(use.fill ? builder.FillAlphaState(use.alpha) : builder.StrokeAlphaState(use.alpha),
              use.name);
  }
  Pin(builder);
  const std::string pdf = Save(builder);
  EXPECT_NE(pdf.find("/ExtGState << /GSF127 << /ca 0.50\n>>\n/GSF255 << /ca 1\n>>\n"
                     "/GSS127 << /CA 0.50\n>>\n/GSS0 << /CA -1\n>>\n/GSF0 << /ca 0\n>>\n>>"),
            std::string::npos)
      << pdf;
}

TEST_F(PDFBuilder, InformationTexts) {
  TPDFInfoTexts info;
  info.title = "Report (draft)";
  info.author = "";                                // empty: left out
  info.subject = "caf\xC3\xA9 (";                  // é: UTF-16BE, escaped like any string
  info.keywords = "\xE4\xB8\xAD\xF0\x9F\x98\x80";  // 中 and an emoji (surrogate pair)
  info.creator = "bad \xFF";                       // broken UTF-8 becomes U+FFFD
  info.producer = "tab\there";                     // not printable ASCII
  TPDFBuilder builder;
  Pin(builder);
  const std::string pdf = Save(builder, info);
  // Any text that is not printable ASCII becomes UTF-16BE with a leading byte-order mark.
  // Parentheses and control characters are then escaped as in plain strings, so the tab appears as
  // \t.
  const std::string expected =
      "3 0 obj\n<< /Title (Report \\(draft\\))\n"
      "/Subject (\xFE\xFF\x00"
      "c\x00"
      "a\x00"
      "f\x00\xE9\x00 \x00\\()\n"
      "/Keywords (\xFE\xFF\x4E\x2D\xD8\x3D\xDE\x00)\n"
      "/Creator (\xFE\xFF\x00"
      "b\x00"
      "a\x00"
      "d\x00 \xFF\xFD)\n"
      "/Producer (\xFE\xFF\x00t\x00"
      "a\x00"
      "b\x00\\t\x00h\x00"
      "e\x00r\x00"
      "e)\n"
      "/CreationDate (D:20240131235959)\n>>";
  const std::size_t at = pdf.find("3 0 obj\n");
  EXPECT_TRUE(SameBytes(std::string(expected), pdf.substr(at, std::string(expected).size())));
}

TEST_F(PDFBuilder, CreationDates) {
  const struct {
    double date;
    const char* text;
    const char* why;
  } cases[] = {
      {kPinnedDate, "D:20240131235959", "last second of a month"},
      {0.5, "D:18991230120000", "day zero at noon"},
      {1, "D:18991231000000", "day one"},
      {36526, "D:20000101000000", "leap century"},
      {36585 + 0.999999999, "D:20000301000000", "under half a millisecond before midnight"},
      {UnixTimeToDateTime(0), "D:19700101000000", "Unix epoch"},
      {UnixTimeToDateTime(1709251199), "D:20240229235959", "leap day"},
  };
  // Dates count days from 1899-12-30, and the fraction gives the time of day: 0.5 is noon of day
  // zero. 36585.999999999 is less than half a millisecond short of midnight, so it rounds into
  // 2000-03-01.
  for (const auto& c : cases) EXPECT_EQ(FormatPDFDate(c.date), c.text) << c.why;

  TPDFBuilder builder;  // a date of 0 asks the clock
  Pin(builder);
  builder.SetClock([] { return 36526.75; });
  EXPECT_NE(Save(builder, {}, 0).find("/CreationDate (D:20000101180000)\n>>"), std::string::npos);
}

TEST_F(PDFBuilder, SourceDateEpochMakesTheOutputReproducible) {
  // The variable is held in an optional so reset() can remove it before the last check.
  std::optional<test_support::ScopedEnv> epoch;
  // 1709251199 is the value that CreationDates maps to the last second of the leap day, which is
  // the date expected below.
  epoch.emplace("SOURCE_DATE_EPOCH", "1709251199");
  auto make = [](const std::string& title) {
    TPDFBuilder builder;  // no pinned ID: it must come from the document's bytes
    builder.NewPage(100, 100);
    builder.AddText("1", "Times-Roman", 0, 0, 10, 0, 0, 1, 0, 1, 0, 1);
    TPDFInfoTexts info;
    info.title = title;
    std::ostringstream out;
    builder.SaveToStream(out, info, 12345.6);  // the epoch wins over the given date
    return out.str();
  };
  const std::string first = make("A");
  EXPECT_TRUE(SameBytes(first, make("A")));
  EXPECT_NE(first.find("/CreationDate (D:20240229235959)"), std::string::npos);
  const std::string other = make("B");
  const auto id = [](const std::string& pdf) { return pdf.substr(pdf.find("/ID [")); };
  EXPECT_NE(id(first), id(other)) << "the ID follows the content";
  epoch.reset();
  EXPECT_NE(id(make("A")), id(first)) << "without the variable the ID is random";
}

// An output that reports a chosen start position, keeps what it gets, and can fail.
class FakeOutput : public std::streambuf {
 public:
  explicit FakeOutput(std::int64_t start, std::size_t fail_after = SIZE_MAX)
      : start_(start), fail_after_(fail_after) {}
  std::string bytes;

 protected:
  // Refuses the whole write once it would pass fail_after_ bytes. Returning fewer bytes than asked
  // makes the ostream set badbit.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (bytes.size() + static_cast<std::size_t>(n) > fail_after_) return 0;
    bytes.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  // Every position query reports start_ plus the bytes kept, ignoring direction and mode, so the
  // builder counts offsets as if the file began at start_.
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
    return pos_type(off_type(start_ + static_cast<std::int64_t>(bytes.size())));
  }

 private:
  std::int64_t start_;
  std::size_t fail_after_;
};

TEST_F(PDFBuilder, OffsetsBeyondTenDigitsFailInsteadOfBreakingTheTable) {
  const auto save_at = [](std::int64_t start, std::string* bytes) {
    TPDFBuilder builder;
    Pin(builder);
    FakeOutput output(start);
    std::ostream out(&output);
    builder.SaveToStream(out, {}, kPinnedDate);
    if (bytes) *bytes = output.bytes;
  };
  std::string plain;
  save_at(0, &plain);
  // Object 4, the page tree, is the last object here, and this is where it starts when saving from
  // 0.
  const std::size_t last_object = plain.find("4 0 obj\n");

  // The last object starting at exactly 9999999999 still fits.
  std::string shifted;
  // Shifting the start puts object 4 at exactly 9999999999, filling the ten-digit field. startxref
  // then needs eleven digits, which the trailer allows.
  ASSERT_NO_THROW(save_at(9999999999 - static_cast<std::int64_t>(last_object), &shifted));
  EXPECT_NE(shifted.find("9999999999 00000 n \n"), std::string::npos);
  EXPECT_NE(shifted.find("startxref\n100000"), std::string::npos) << "startxref is 64-bit too";

  try {
    // One byte further gives an eleven-digit entry offset, which must throw runtime_error with a
    // message naming ten digits.
    save_at(10000000000 - static_cast<std::int64_t>(last_object), nullptr);
    FAIL() << "an eleven-digit offset was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("ten digits"), std::string::npos) << error.what();
  }
}

// Like a pipe: takes bytes but cannot tell its position.
class UnseekableOutput : public std::streambuf {
 public:
  std::string bytes;

 protected:
  // Only overflow is overridden, so bytes arrive one at a time and seekoff keeps the base class's
  // failing result.
  int_type overflow(int_type c) override {
    bytes += traits_type::to_char_type(c);
    return c;
  }
};

TEST_F(PDFBuilder, OutputThatCannotTellItsPositionCountsFromZero) {
  // Two identical builders are needed because a builder saves only once.
  const auto make = [] {
    auto builder = std::make_unique<TPDFBuilder>();
    Pin(*builder);
    builder->NewPage(10, 10);
    return builder;
  };
  UnseekableOutput pipe;
  std::ostream out(&pipe);
  make()->SaveToStream(out, {}, kPinnedDate);
  EXPECT_TRUE(SameBytes(Save(*make()), pipe.bytes));
}

TEST_F(PDFBuilder, WriteErrorsReachTheCaller) {
  TPDFBuilder builder;
  builder.NewPage(10, 10);
  // Writes fail after 100 bytes. The first save throws runtime_error, and a second save throws
  // logic_error even though the first failed.
  FakeOutput output(0, 100);
  std::ostream out(&output);
  EXPECT_THROW(builder.SaveToStream(out, {}, kPinnedDate), std::runtime_error);
  EXPECT_THROW(builder.SaveToStream(out, {}, kPinnedDate), std::logic_error) << "one save only";
}

// Without NewPage there is no page to place on, so both calls throw logic_error.
TEST_F(PDFBuilder, PlacingNeedsAPage) {
  TPDFBuilder builder;
  EXPECT_THROW(builder.AddText("1", "Times-Roman", 0, 0, 10, 0, 0, 1, 0, 1, 0, 1),
               std::logic_error);
  EXPECT_THROW(
      builder.AddImage(0, 0, 0, 0, pdftest::ColourPicture(2, 2, 1), 0, 1, Compression::None),
      std::logic_error);
}

}  // namespace
}  // namespace velliro
