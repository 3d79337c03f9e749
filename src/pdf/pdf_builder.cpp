/*
 * Builds the object graph of a PDF. The constructor registers a catalog, one resources dictionary
 * that every page shares, with ProcSet, XObject, Font and ExtGState entries, and an info
 * dictionary. Each NewPage then registers a content stream and a page dictionary that refers to
 * those shared resources. RegisterObject numbers objects in the order they are registered,
 * starting at 1, and Objects holds raw pointers to objects that the builder's members own. AddText
 * draws on the current page, creating Type1 font resources and alpha ExtGStates as they are first
 * needed, and appends an operator fragment to that page's content stream.
 */
#include "pdf/pdf_builder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/number_format.h"
#include "pdf/pdf_content.h"

namespace velliro {
namespace {

// The only fonts that get a font resource, in the order of their names.
constexpr const char* kStandardFonts[] = {
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Symbol",      "ZapfDingbats"};

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The four-iterator std::equal is false for names of different lengths; only ASCII A to Z are
  // folded.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

TPDFBuilder::TPDFBuilder() {
  Catalog = std::make_unique<TPDFDictionaryObject>();
  Catalog->Add("Type", MakeName("Catalog"));
  RegisterObject(*Catalog);

  Resources = std::make_unique<TPDFDictionaryObject>();
  auto proc_set = std::make_unique<TPDFArrayObject>();
  proc_set->Add(MakeName("PDF"));
  proc_set->Add(MakeName("ImageB"));
  Resources->Add("ProcSet", std::move(proc_set));
  // Add returns a reference to the stored object; this raw pointer stays valid only while
  // Resources lives.
  XObjects = static_cast<TPDFDictionaryObject*>(
      &Resources->Add("XObject", std::make_unique<TPDFDictionaryObject>()));
  Fonts = static_cast<TPDFDictionaryObject*>(
      &Resources->Add("Font", std::make_unique<TPDFDictionaryObject>()));
  ExtGStates = static_cast<TPDFDictionaryObject*>(
      &Resources->Add("ExtGState", std::make_unique<TPDFDictionaryObject>()));
  // The sub-dictionaries are not registered on their own; only Resources gets an object number.
  RegisterObject(*Resources);

  Info = std::make_unique<TPDFDictionaryObject>();
  RegisterObject(*Info);
}

// Members go in the order that frees the information, pages, resources, contents and
// images (closing their temporary files) before the catalog.
TPDFBuilder::~TPDFBuilder() {
  Info.reset();
  Pages.clear();
  Resources.reset();
  Contents.clear();
  Images.clear();
  Catalog.reset();
}

int TPDFBuilder::RegisterObject(TPDFObject& object) {
  Objects.push_back(&object);
  // The number is the object's position after the push: catalog 1, resources 2, info 3, then the
  // first page's content 4 and the page itself 5.
  object.ObjectNumber = static_cast<std::int32_t>(Objects.size());
  return object.ObjectNumber;
}

int TPDFBuilder::NewPage(int width, int height) {
  auto media_box = std::make_unique<TPDFArrayObject>();
  media_box->Add(MakeInteger(0));
  media_box->Add(MakeInteger(0));
  media_box->Add(MakeInteger(width));
  media_box->Add(MakeInteger(height));

  auto content = std::make_unique<TPDFStreamObject>();
  const int content_number = RegisterObject(*content);
  Contents.push_back(std::move(content));

  auto page = std::make_unique<TPDFDictionaryObject>();
  page->Add("Type", MakeName("Page"));
  page->Add("Resources", MakeRef(Resources->ObjectNumber));
  page->Add("MediaBox", std::move(media_box));
  page->Add("Contents", MakeRef(content_number));
  RegisterObject(*page);
  Pages.push_back(std::move(page));

  // Later AddText calls draw on the page just made.
  CurrentPage = static_cast<int>(Pages.size()) - 1;
  PageSizes.push_back({static_cast<double>(width), static_cast<double>(height)});
  return CurrentPage;
}

void TPDFBuilder::AppendContent(int page, const std::string& fragment) {
  // Contents and Pages grow together in NewPage, so a page index is also its content index; at()
  // throws for an unknown page.
  Contents.at(static_cast<std::size_t>(page))->AppendData(fragment.data(), fragment.size());
}

double TPDFBuilder::FlipY(double y) const {
  // Turns the top-down y used by callers into PDF's bottom-up y: on a 792-high page, y 100 becomes
  // 692.
  return PageSizes.at(static_cast<std::size_t>(CurrentPage))[1] - y;
}

std::string TPDFBuilder::AlphaState(double alpha, bool fill) {
  // The alpha is bucketed into 0 to 255, so 0.5 gives k 127; values above 1 clamp to 255, and
  // negatives and NaN clamp to 0.
  double scaled = std::trunc(alpha * 255);
  if (!(scaled >= 0)) scaled = 0;  // also catches nan
  const int k = static_cast<int>(std::min(scaled, 255.0));
  std::string name = fill ? "GSF" : "GSS";
  AppendInteger(name, k);
  auto& made = fill ? FillAlphaMade : StrokeAlphaMade;
  // The first alpha in a bucket fixes the stored value: 0.501 also lands on k 127 and reuses the
  // state made for 0.5.
  if (!made[static_cast<std::size_t>(k)]) {
    auto state = std::make_unique<TPDFDictionaryObject>();
    state->Add(fill ? "ca" : "CA", std::make_unique<TPDFRealObject>(alpha));
    ExtGStates->Add(name, std::move(state));
    made[static_cast<std::size_t>(k)] = true;
  }
  return name;
}

std::string TPDFBuilder::FillAlphaState(double alpha) { return AlphaState(alpha, true); }
std::string TPDFBuilder::StrokeAlphaState(double alpha) { return AlphaState(alpha, false); }

int TPDFBuilder::FontIndex(const std::string& font_name) {
  for (std::size_t i = 0; i < FontNames.size(); ++i) {
    if (SameIgnoringCase(FontNames[i], font_name)) return static_cast<int>(i);
  }
  for (const char* standard : kStandardFonts) {
    // This match is case-sensitive, unlike the lookup above; the new index becomes the resource
    // name "F" followed by the index.
    if (font_name != standard) continue;
    const int index = static_cast<int>(FontNames.size());
    FontNames.push_back(font_name);
    auto font = std::make_unique<TPDFDictionaryObject>();
    font->Add("Type", MakeName("Font"));
    font->Add("Subtype", MakeName("Type1"));
    font->Add("BaseFont", MakeName(font_name));
    font->Add("Encoding", MakeName("WinAnsiEncoding"));
    Fonts->Add("F" + FormatInteger(index), std::move(font));
    return index;
  }
  return 0;  // unknown fonts fall back to the first font resource
}

void TPDFBuilder::AddText(const std::string& text, const std::string& font_name, double x, double y,
                          double size, double angle, std::uint32_t fill_colour, double fill_alpha,
                          std::uint32_t stroke_colour, double stroke_alpha,
                          std::uint8_t render_mode, double line_width) {
  // Thrown before any font or alpha resource is created.
  if (CurrentPage < 0) throw std::logic_error("Text needs a page to be placed on");
  const int font = FontIndex(font_name);
  // y names the top of the line; the baseline lies one font size lower.
  const double baseline = FlipY(y + size);
  // Save and restore keep this text's translation, rotation, colours, alpha and line width from
  // reaching later content.
  std::string fragments = OpSave();
  fragments += OpTranslate(x, baseline);
  fragments += OpRotate(angle);
  fragments += OpFillColor(fill_colour);
  fragments += OpFillAlpha(FillAlphaState(fill_alpha));
  fragments += OpStrokeColor(stroke_colour);
  fragments += OpStrokeAlpha(StrokeAlphaState(stroke_alpha));
  fragments += OpLineWidth(line_width);
  fragments += OpText(font, size, render_mode, text);
  fragments += OpRestore();
  AppendContent(CurrentPage, fragments);
}

}  // namespace velliro
