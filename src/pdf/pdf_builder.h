// TPDFBuilder: assembles one PDF 1.4 document in memory and writes it in one pass.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "imaging/picture_bitmap.h"
#include "pdf/pdf_compression.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"

namespace velliro {

// One picture encoded and spilled to temporary files, ready to be placed. Made by
// TPDFBuilder::EncodeImage on any thread, consumed by AddEncodedImage in page order.
struct TPDFEncodedImage {
  std::unique_ptr<TPDFStreamObject> image;
  std::unique_ptr<TPDFStreamObject> mask;  // soft mask; null when the picture has none
  int width = 0;                           // the bitmap's size in pixels
  int height = 0;
  // An ICC profile stream the image's colour space refers to; null for device colours.
  std::unique_ptr<TPDFStreamObject> colour_profile;
  // Where the stored pixels go in the unit square of the box, as a PDF matrix; pixels
  // kept as their file holds them are turned and mirrored by it rather than re-coded.
  std::array<int, 6> placement{1, 0, 0, 1, 0, 0};
};

// Document information texts, UTF-8.
struct TPDFInfoTexts {
  std::string title, author, subject, keywords, creator, producer;
};

using TPDFDocumentId = std::array<std::uint8_t, 16>;

class TPDFBuilder {
 public:
  TPDFBuilder();
  ~TPDFBuilder();
  TPDFBuilder(const TPDFBuilder&) = delete;
  TPDFBuilder& operator=(const TPDFBuilder&) = delete;

  // Adds a page of width x height points; it becomes the current page. Returns its index.
  int NewPage(int width, int height);
  int PageCount() const { return static_cast<int>(Pages.size()); }

  // Places one line of text on the current page; x, y is the top left of the line,
  // measured from the page's top left corner. Colours are 0x00BBGGRR.
  void AddText(const std::string& text, const std::string& font_name, double x, double y,
               double size, double angle, std::uint32_t fill_colour, double fill_alpha,
               std::uint32_t stroke_colour, double stroke_alpha, std::uint8_t render_mode,
               double line_width);

  // Encodes a picture into image streams in temporary files. Touches no builder state,
  // so it is safe on any thread; the bitmap may be freed when it returns.
  static TPDFEncodedImage EncodeImage(const TPictureBitmap& bitmap, Compression compression);
  // Registers the mask and the image, names them and draws the picture into the box
  // x, y, width, height (points, from the page's top left) on the current page.
  // Width 0 / height 0 mean the bitmap's size, -1 keeps the aspect ratio.
  void AddEncodedImage(int width, int height, double x, double y, TPDFEncodedImage image,
                       double angle, double opacity);
  void AddImage(int width, int height, double x, double y, const TPictureBitmap& bitmap,
                double angle, double opacity, Compression compression);

  // Saving: one save per builder. creation_date is a day count since 1899-12-30 in local
  // time (0 = now). With SOURCE_DATE_EPOCH set, the date is that moment (UTC) and the
  // document ID a hash of the document, so the same input gives the same bytes.
  void SaveToFile(const std::filesystem::path& file, const TPDFInfoTexts& info,
                  double creation_date);
  void SaveToStream(std::ostream& out, const TPDFInfoTexts& info, double creation_date);

  // Seams for tests: the local clock used for a creation date of 0, and the source of
  // the document ID.
  void SetClock(std::function<double()> now_local) { clock_ = std::move(now_local); }
  void SetDocumentIdSource(std::function<TPDFDocumentId()> source) {
    id_source_ = std::move(source);
  }

  // Lower-level operations used by the placing operations.
  int RegisterObject(TPDFObject& object);
  void AppendContent(int page, const std::string& fragment);
  double FlipY(double y) const;
  std::string FillAlphaState(double alpha);
  std::string StrokeAlphaState(double alpha);

 private:
  void SetInfo(const TPDFInfoTexts& info, double creation_date);
  void WriteDocument(std::ostream& out);
  int FontIndex(const std::string& font_name);
  std::string AlphaState(double alpha, bool fill);

  std::vector<TPDFObject*> Objects;  // every indirect object, by number - 1; not owning
  std::vector<std::unique_ptr<TPDFDictionaryObject>> Pages;
  std::vector<std::unique_ptr<TPDFStreamObject>> Contents;
  std::vector<std::unique_ptr<TPDFStreamObject>> Images;
  std::unique_ptr<TPDFDictionaryObject> Resources;
  std::unique_ptr<TPDFDictionaryObject> Catalog;
  std::unique_ptr<TPDFDictionaryObject> Info;
  TPDFDictionaryObject* XObjects = nullptr;    // inside Resources
  TPDFDictionaryObject* Fonts = nullptr;       // inside Resources
  TPDFDictionaryObject* ExtGStates = nullptr;  // inside Resources
  std::vector<std::string> FontNames;
  std::array<bool, 256> FillAlphaMade{};
  std::array<bool, 256> StrokeAlphaMade{};
  std::vector<std::array<double, 2>> PageSizes;
  int CurrentPage = -1;
  bool saved_ = false;
  std::function<double()> clock_;
  std::function<TPDFDocumentId()> id_source_;
};

}  // namespace velliro
