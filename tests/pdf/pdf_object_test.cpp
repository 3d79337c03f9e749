/*
 * Checks the exact bytes that each PDF object kind writes. Written serializes one object into a
 * string, and SameBytes compares it with the expected bytes, reporting the first differing offset
 * on failure. Scalars, strings and names are table-driven: each case pairs an object or raw value
 * with its expected bytes and a reason, and the reason is streamed into the failure message.
 * Arrays and dictionaries are built with Add, Insert and Replace and then checked for their
 * separators, entry order and nesting.
 */
#include "pdf/pdf_object.h"

#include <gtest/gtest.h>

#include "pdf/pdf_test_helpers.h"

namespace velliro {
namespace {

using pdftest::SameBytes;
using pdftest::Written;

// One table row. The object is held through TPDFObjectPtr, which takes both std::make_unique
// results and the Make* helpers, so a single table can mix every scalar kind.
struct WriteCase {
  const char* why;
  TPDFObjectPtr object;
  std::string bytes;
};

// Reals with no fraction are written like integers (2.0 gives "2", -7.0 gives "-7"). Other reals
// are written with two decimals, so 0.5 gives "0.50" and 1/3 = 0.333… gives "0.33".
TEST(PDFObject, ScalarsWriteTheirExactBytes) {
  WriteCase cases[] = {
      {"reference", std::make_unique<TPDFRefObject>(12, 0), "12 0 R"},
      {"integer", MakeInteger(595), "595"},
      {"negative integer", MakeInteger(-1), "-1"},
      {"whole real is an integer", std::make_unique<TPDFRealObject>(2.0), "2"},
      {"real 0.5", std::make_unique<TPDFRealObject>(0.5), "0.50"},
      {"negative real", std::make_unique<TPDFRealObject>(-0.25), "-0.25"},
      {"real rounds to hundredths", std::make_unique<TPDFRealObject>(1.0 / 3), "0.33"},
      {"negative whole real", std::make_unique<TPDFRealObject>(-7.0), "-7"},
      {"true", std::make_unique<TPDFBooleanObject>(true), "true"},
      {"false", std::make_unique<TPDFBooleanObject>(false), "false"},
  };
  for (const auto& c : cases) EXPECT_TRUE(SameBytes(c.bytes, Written(*c.object))) << c.why;
}

// Eight bytes are escaped: the two parentheses, the backslash, CR, LF, backspace, tab and form
// feed. Every other byte, including 0x00, 0x7F and bytes from 0x80 up, passes through raw. Cases
// with an embedded zero build their std::string with an explicit length so the zero is kept.
TEST(PDFObject, StringsEscapeExactlyEightBytes) {
  const struct {
    const char* why;
    std::string value;
    std::string bytes;
  } cases[] = {
      {"parentheses and backslash", "a(b)c\\d", "(a\\(b\\)c\\\\d)"},
      {"line ends never raw", "\r\n", "(\\r\\n)"},
      {"backspace, tab, form feed", "\b\t\f", "(\\b\\t\\f)"},
      {"other control and high bytes unchanged", std::string("\x01\x1B\x7F\x80\xFF", 5),
       std::string("(\x01\x1B\x7F\x80\xFF)", 7)},
      {"zero byte unchanged", std::string("a\0b", 3), std::string("(a\0b)", 5)},
      {"empty", "", "()"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameBytes(c.bytes, Written(TPDFStringObject(c.value)))) << c.why;
  }
}

// Bytes outside 0x21..0x7E become '#' followed by two upper-case hex digits. '/', '#', '(' and ')'
// are left as they are. In the range-ends case, 0x20 becomes #20, '!' (0x21) and '~' (0x7E) stay,
// and 0x7F and 0x00 become #7F and #00.
TEST(PDFObject, NamesEscapeBytesOutsidePrintableAscii) {
  const struct {
    const char* why;
    std::string value;
    std::string bytes;
  } cases[] = {
      {"space", "A B", "/A#20B"},
      {"high byte, upper-case hex", "\xE9", "/#E9"},
      {"slash stays", "a/b", "/a/b"},
      {"# ( ) stay", "#()", "/#()"},
      {"range ends", std::string("\x20\x21\x7E\x7F\x00", 5), "/#20!~#7F#00"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameBytes(c.bytes, Written(TPDFNameObject(c.value)))) << c.why;
  }
}

// Every item, the last one included, is followed by a space, so four integers give "[0 0 595 842
// ]". An empty array has no space inside its brackets.
TEST(PDFObject, ArraysEndEveryItemWithASpace) {
  TPDFArrayObject empty;
  EXPECT_EQ(Written(empty), "[]");
  TPDFArrayObject box;
  for (int v : {0, 0, 595, 842}) box.Add(MakeInteger(v));
  EXPECT_EQ(Written(box), "[0 0 595 842 ]");
}

// A dictionary is written as "<< " followed by one "/Key value\n" line per entry, then ">>". The
// empty one is "<< >>". Add appends a repeated key as a new entry, and IndexOf returns the first
// match (1, not 2), or -1 when the key is absent.
TEST(PDFObject, DictionariesKeepOrderDuplicatesAndNestInline) {
  TPDFDictionaryObject empty;
  EXPECT_EQ(Written(empty), "<< >>");

  TPDFDictionaryObject page;
  page.Add("Type", MakeName("Page"));
  page.Add("Count", MakeInteger(3));
  page.Add("Count", MakeInteger(4));  // no duplicate check
  EXPECT_EQ(Written(page), "<< /Type /Page\n/Count 3\n/Count 4\n>>");
  EXPECT_EQ(page.IndexOf("Count"), 1);
  EXPECT_EQ(page.IndexOf("Missing"), -1);

  // Nested dictionaries are written inline after their key. Each inner ">>" is then followed by
  // the newline that ends its entry in the enclosing dictionary, which is why the text ends with
  // three ">>" lines.
  TPDFDictionaryObject resources;
  auto fonts = std::make_unique<TPDFDictionaryObject>();
  auto font = std::make_unique<TPDFDictionaryObject>();
  font->Add("Type", MakeName("Font"));
  font->Add("Subtype", MakeName("Type1"));
  font->Add("BaseFont", MakeName("Times-Roman"));
  font->Add("Encoding", MakeName("WinAnsiEncoding"));
  fonts->Add("F0", std::move(font));
  resources.Add("Font", std::move(fonts));
  EXPECT_TRUE(
      SameBytes("<< /Font << /F0 << /Type /Font\n/Subtype /Type1\n/BaseFont /Times-Roman\n"
                "/Encoding /WinAnsiEncoding\n>>\n>>\n>>",
                Written(resources)));
}

// Insert shifts the later entries, so after two inserts Length sits at index 2. Replace swaps the
// value at that index and hands back the old value, which still writes "0".
TEST(PDFObject, DictionaryInsertAndReplaceWorkInPlace) {
  TPDFDictionaryObject d;
  d.Add("Length", MakeInteger(0));
  d.Insert(0, "Type", MakeName("XObject"));
  d.Insert(1, "Subtype", MakeName("Image"));
  auto old = d.Replace(2, MakeInteger(9));
  EXPECT_EQ(Written(*old), "0");
  EXPECT_EQ(Written(d), "<< /Type /XObject\n/Subtype /Image\n/Length 9\n>>");
}

}  // namespace
}  // namespace velliro
