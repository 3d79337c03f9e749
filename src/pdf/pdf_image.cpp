// Image XObjects: encoding a bitmap into image streams and placing them on a page.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "common/number_format.h"
#include "pdf/encoders/ccitt.h"
#include "pdf/encoders/flate.h"
#include "pdf/encoders/lzw.h"
#include "pdf/encoders/run_length.h"
#include "pdf/jpeg_encoder.h"
#include "pdf/pdf_builder.h"
#include "pdf/pdf_content.h"

namespace velliro {
namespace {

// Passed to EncodeJPEG for every JPEG colour stream.
constexpr int kJPEGQuality = 80;

// Flate-coded rows with PNG predictors, and the parameters a reader needs to undo them.
struct FlateRows {
  std::vector<std::uint8_t> coded;
  TPDFObjectPtr parameters;
};

// Pulls each row through row_at and feeds it to the row coder with its shared state;
// bytes_per_pixel is at least 1, so 1-bit grey gives 1 and 8-bit RGB gives 3. Predictor 15 in the
// parameters tells the reader that each row carries its own PNG predictor.
template <typename RowSource>
FlateRows EncodeFlateRows(int height, std::size_t row_bytes, int colours, int bits, int columns,
                          RowSource&& row_at) {
  FlateRows result;
  FlateEncoderStatePtr state;
  const int bytes_per_pixel = std::max(1, colours * bits / 8);
  for (int y = 0; y < height; ++y) {
    FlateEncodeRow(row_at(y), row_bytes, bytes_per_pixel, static_cast<std::size_t>(height),
                   result.coded, state);
  }
  // The empty call ends the coded data; without it the stream would lack its final bytes.
  FlateEncodeRow(nullptr, 0, bytes_per_pixel, 0, result.coded, state);
  auto parameters = std::make_unique<TPDFDictionaryObject>();
  parameters->Add("Predictor", MakeInteger(15));
  parameters->Add("Colors", MakeInteger(colours));
  parameters->Add("BitsPerComponent", MakeInteger(bits));
  parameters->Add("Columns", MakeInteger(columns));
  result.parameters = std::move(parameters);
  return result;
}

std::unique_ptr<TPDFStreamObject> FlateStream(FlateRows rows) {
  auto stream = std::make_unique<TPDFStreamObject>(std::move(rows.coded));
  stream->Dictionary().Add("Filter", MakeName("FlateDecode"));
  stream->Dictionary().Add("DecodeParms", std::move(rows.parameters));
  return stream;
}

// The mask is 8-bit grey alpha. Only Flate codes it row by row; every other compression stores it
// unfiltered, width × height bytes from the first alpha row on. The product is taken in size_t so
// it cannot overflow int.
std::unique_ptr<TPDFStreamObject> SoftMask(const TPictureBitmap& bitmap, Compression compression) {
  const std::size_t count =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
  std::unique_ptr<TPDFStreamObject> mask;
  if (compression == Compression::Flate) {
    mask =
        FlateStream(EncodeFlateRows(bitmap.Height(), static_cast<std::size_t>(bitmap.Width()), 1, 8,
                                    bitmap.Width(), [&](int y) { return bitmap.AlphaRow(y); }));
  } else {
    mask = std::make_unique<TPDFStreamObject>(bitmap.AlphaRow(0), count);
  }
  auto& dictionary = mask->Dictionary();
  dictionary.Add("Type", MakeName("XObject"));
  dictionary.Add("Subtype", MakeName("Image"));
  dictionary.Add("ColorSpace", MakeName("DeviceGray"));
  dictionary.Add("BitsPerComponent", MakeInteger(8));
  dictionary.Add("Width", MakeInteger(bitmap.Width()));
  dictionary.Add("Height", MakeInteger(bitmap.Height()));
  return mask;
}

// K -1 marks pure two-dimensional G4 coding and 1 the mixed G3 form; BlackIs1 means 1 bits are
// drawn black.
TPDFObjectPtr CCITTParameters(int k, const TPictureBitmap& bitmap) {
  auto parameters = std::make_unique<TPDFDictionaryObject>();
  parameters->Add("K", MakeInteger(k));
  parameters->Add("BlackIs1", std::make_unique<TPDFBooleanObject>(true));
  parameters->Add("Columns", MakeInteger(bitmap.Width()));
  parameters->Add("Rows", MakeInteger(bitmap.Height()));
  parameters->Add("EndOfLine", std::make_unique<TPDFBooleanObject>(false));
  parameters->Add("Uncompressed", std::make_unique<TPDFBooleanObject>(true));
  parameters->Add("EncodedByteAlign", std::make_unique<TPDFBooleanObject>(false));
  parameters->Add("EndOfBlock", std::make_unique<TPDFBooleanObject>(false));
  return parameters;
}

// The first r bytes of every row, top row first.
std::vector<std::uint8_t> PackedRows(const TPictureBitmap& bitmap) {
  // Copies r bytes of each row into one dense buffer of r × height bytes.
  const std::size_t r = bitmap.RowBytes();
  std::vector<std::uint8_t> data(r * static_cast<std::size_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::copy_n(bitmap.Row(y), r, data.data() + r * static_cast<std::size_t>(y));
  }
  return data;
}

// Blue, green, red pixels of one row turned into red, green, blue.
void RgbRow(const TPictureBitmap& bitmap, int y, std::uint8_t* out) {
  // Steps three bytes per pixel; out must hold 3 × width bytes.
  const std::uint8_t* in = bitmap.Row(y);
  for (int x = 0; x < bitmap.Width(); ++x, in += 3, out += 3) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

// Each case sets the stream and its filter; the grey colour space and one bit per component are
// added for every compression after the switch.
std::unique_ptr<TPDFStreamObject> BilevelStream(const TPictureBitmap& bitmap,
                                                Compression compression) {
  std::unique_ptr<TPDFStreamObject> stream;
  switch (compression) {
    case Compression::None:
      stream = std::make_unique<TPDFStreamObject>(PackedRows(bitmap));
      break;
    case Compression::RunLength: {
      const std::vector<std::uint8_t> rows = PackedRows(bitmap);
      std::vector<std::uint8_t> coded(RunLengthBound(rows.size()));
      coded.resize(RunLengthEncode(rows.data(), rows.size(), coded.data()));
      stream = std::make_unique<TPDFStreamObject>(std::move(coded));
      auto filter = std::make_unique<TPDFArrayObject>();
      filter->Add(MakeName("RunLengthDecode"));
      stream->Dictionary().Add("Filter", std::move(filter));
      break;
    }
    case Compression::G4:
    case Compression::G3TwoD:
    case Compression::JPEG: {  // JPEG is for colour; black and white takes G3 instead
      const bool g4 = compression == Compression::G4;
      CCITTCoderState state;
      // Both coders share one signature and one state; the empty call after the last row flushes
      // the remaining bits.
      const auto encode = g4 ? CCITTEncodeRowG4 : CCITTEncodeRowG3TwoD;
      for (int y = 0; y < bitmap.Height(); ++y) encode(bitmap.Row(y), bitmap.Width(), state);
      encode(nullptr, 0, state);
      stream = std::make_unique<TPDFStreamObject>(std::move(state.output));
      stream->Dictionary().Add("Filter", MakeName("CCITTFaxDecode"));
      stream->Dictionary().Add("DecodeParms", CCITTParameters(g4 ? -1 : 1, bitmap));
      break;
    }
    case Compression::LZW: {
      std::vector<std::uint8_t> coded;
      LZWEncoderStatePtr state;
      for (int y = 0; y < bitmap.Height(); ++y) {
        // The rows run through one coder state, so the coded data forms one LZW stream; the empty
        // call ends it.
        LZWEncode(bitmap.Row(y), bitmap.RowBytes(), coded, state);
      }
      LZWEncode(nullptr, 0, coded, state);
      stream = std::make_unique<TPDFStreamObject>(std::move(coded));
      stream->Dictionary().Add("Filter", MakeName("LZWDecode"));
      break;
    }
    case Compression::Flate:
      // One colour at one bit gives a single byte per pixel for the predictor.
      stream = FlateStream(EncodeFlateRows(bitmap.Height(), bitmap.RowBytes(), 1, 1, bitmap.Width(),
                                           [&](int y) { return bitmap.Row(y); }));
      break;
  }
  stream->Dictionary().Add("ColorSpace", MakeName("DeviceGray"));
  stream->Dictionary().Add("BitsPerComponent", MakeInteger(1));
  return stream;
}

std::unique_ptr<TPDFStreamObject> ColourStream(const TPictureBitmap& bitmap,
                                               Compression compression) {
  const std::size_t row_bytes = bitmap.RowBytes();
  std::unique_ptr<TPDFStreamObject> stream;
  if (compression == Compression::LZW) {
    std::vector<std::uint8_t> coded;
    // One row buffer reused for each row, since rows are converted from blue-green-red order
    // before coding.
    std::vector<std::uint8_t> scratch(row_bytes);
    LZWEncoderStatePtr state;
    for (int y = 0; y < bitmap.Height(); ++y) {
      RgbRow(bitmap, y, scratch.data());
      LZWEncode(scratch.data(), scratch.size(), coded, state);
    }
    LZWEncode(nullptr, 0, coded, state);
    stream = std::make_unique<TPDFStreamObject>(std::move(coded));
    stream->Dictionary().Add("Filter", MakeName("LZWDecode"));
  } else if (compression == Compression::JPEG) {
    // JPEG takes the bitmap itself, so no row conversion happens here.
    stream = std::make_unique<TPDFStreamObject>(EncodeJPEG(bitmap, kJPEGQuality));
    stream->Dictionary().Add("Filter", MakeName("DCTDecode"));
  } else if (compression == Compression::Flate) {
    std::vector<std::uint8_t> scratch(row_bytes);
    // The lambda returns scratch, which the next row overwrites, so the coder must have used a row
    // before it asks for the next one.
    stream =
        FlateStream(EncodeFlateRows(bitmap.Height(), row_bytes, 3, 8, bitmap.Width(), [&](int y) {
          RgbRow(bitmap, y, scratch.data());
          return scratch.data();
        }));
  } else {
    // The bilevel compressions do not apply to colour: raw rows.
    std::vector<std::uint8_t> data(row_bytes * static_cast<std::size_t>(bitmap.Height()));
    // Run length, G4 and G3 fall here, so those codes give uncompressed RGB rows.
    for (int y = 0; y < bitmap.Height(); ++y) {
      RgbRow(bitmap, y, data.data() + row_bytes * static_cast<std::size_t>(y));
    }
    stream = std::make_unique<TPDFStreamObject>(std::move(data));
  }
  stream->Dictionary().Add("ColorSpace", MakeName("DeviceRGB"));
  stream->Dictionary().Add("BitsPerComponent", MakeInteger(8));
  return stream;
}

// Box sizes: 0 is the bitmap's size, -1 keeps its aspect ratio, other negatives count by
// their absolute value, and nothing is smaller than 1.
void ResolveBox(int& width, int& height, int bitmap_width, int bitmap_height) {
  // Worked in 64 bits so products such as height × bitmap width cannot overflow. Bitmap 400×300
  // with width 0 and height -1 gives 400 × 300; width -1 and height 150 gives 200 × 150. A height
  // of -1 uses the resolved width.
  const std::int64_t given_height = height;
  std::int64_t w = width;
  if (w == 0) {
    w = bitmap_width;
  } else if (w == -1) {
    w = given_height * bitmap_width / bitmap_height;
  } else if (w < 0) {
    w = -w;
  }
  if (w < 1) w = 1;
  std::int64_t h = height;
  if (h == 0) {
    h = bitmap_height;
  } else if (h == -1) {
    h = w * bitmap_height / bitmap_width;
  } else if (h < 0) {
    h = -h;
  }
  if (h < 1) h = 1;
  // Results beyond INT32_MAX are capped there.
  width = static_cast<int>(std::min<std::int64_t>(w, INT32_MAX));
  height = static_cast<int>(std::min<std::int64_t>(h, INT32_MAX));
}

}  // namespace

// A pf1g bitmap never gets a mask and goes to BilevelStream; every other format goes to
// ColourStream. Both streams are spilled only after their dictionaries are complete.
TPDFEncodedImage TPDFBuilder::EncodeImage(const TPictureBitmap& bitmap, Compression compression) {
  if (bitmap.IsEmpty()) throw std::invalid_argument("A picture without pixels cannot be placed");
  // A Compression cast from a settings byte can hold a code with no enumerator.
  if (!IsKnownCompression(compression)) {
    throw std::invalid_argument("Unknown compression code " +
                                FormatInteger(CompressionCode(compression)));
  }
  TPDFEncodedImage encoded;
  encoded.width = bitmap.Width();
  encoded.height = bitmap.Height();
  const bool bilevel = bitmap.PixelFormat() == TPixelFormat::pf1g;
  if (bitmap.HasAlpha() && !bilevel) {
    encoded.mask = SoftMask(bitmap, compression);
    encoded.mask->SpillToTempFile();
  }
  encoded.image = bilevel ? BilevelStream(bitmap, compression) : ColourStream(bitmap, compression);
  auto& dictionary = encoded.image->Dictionary();
  // Inserted at the front, so Type and Subtype come before the filter keys the coders added.
  dictionary.Insert(0, "Type", MakeName("XObject"));
  dictionary.Insert(1, "Subtype", MakeName("Image"));
  dictionary.Add("Width", MakeInteger(bitmap.Width()));
  dictionary.Add("Height", MakeInteger(bitmap.Height()));
  encoded.image->SpillToTempFile();
  return encoded;
}

// The mask and the profile are registered before the image, so the image's SMask and ColorSpace
// references name lower numbers. Images owns every stream while Objects only points to them. The
// name uses the count of Images before the push, masks included: a first picture without a mask is
// lm0, one with a mask lm1.
void TPDFBuilder::AddEncodedImage(int width, int height, double x, double y, TPDFEncodedImage image,
                                  double angle, double opacity) {
  if (!image.image) throw std::invalid_argument("No encoded picture to place");
  // Both checks run before anything is registered, so a failure leaves no object behind.
  if (CurrentPage < 0) throw std::logic_error("A picture needs a page to be placed on");
  if (image.mask) {
    const int mask_number = RegisterObject(*image.mask);
    Images.push_back(std::move(image.mask));
    image.image->Dictionary().Add("SMask", MakeRef(mask_number));
  }
  if (image.colour_profile) {
    const int profile_number = RegisterObject(*image.colour_profile);
    Images.push_back(std::move(image.colour_profile));
    auto space = std::make_unique<TPDFArrayObject>();
    space->Add(MakeName("ICCBased"));
    space->Add(MakeRef(profile_number));
    image.image->Dictionary().Add("ColorSpace", std::move(space));
  }
  const int number = RegisterObject(*image.image);
  std::string name = "lm";
  AppendInteger(name, static_cast<std::int64_t>(Images.size()));
  Images.push_back(std::move(image.image));

  // Placements that swap the axes show the stored width as the height.
  const bool swapped = image.placement[0] == 0;
  ResolveBox(width, height, swapped ? image.height : image.width,
             swapped ? image.width : image.height);
  // Centre of the box in PDF space; the unit square is scaled to the box and turned
  // about that centre.
  const double cx = x + width / 2.0;
  // y is the box's top edge from the page top; FlipY gives it in PDF's bottom-up space, and half
  // the height below it is the centre.
  const double cy = FlipY(y) - height / 2.0;
  // Read bottom up, the matrices shift the unit square to centre on the origin, scale it to the
  // box, turn it and move it to the centre, all inside q and Q so nothing leaks to later content.
  std::string fragments = OpSave();
  fragments += OpTranslate(cx, cy);
  fragments += OpRotate(angle);
  fragments += OpScale(width, height);
  fragments += OpTranslate(-0.5, -0.5);
  // Only a non-identity placement is written, as whole numbers, applied to the unit square before
  // the other matrices.
  if (image.placement != std::array<int, 6>{1, 0, 0, 1, 0, 0}) {
    const auto& m = image.placement;
    fragments += "\n" + std::to_string(m[0]) + " " + std::to_string(m[1]) + " " +
                 std::to_string(m[2]) + " " + std::to_string(m[3]) + " " + std::to_string(m[4]) +
                 " " + std::to_string(m[5]) + " cm";
  }
  // The opacity is set through a graphics state named by FillAlphaState; the Q afterwards restores
  // the earlier one.
  fragments += OpFillAlpha(FillAlphaState(opacity));
  fragments += OpDrawXObject(name);
  fragments += OpRestore();
  AppendContent(CurrentPage, fragments);
  // The content refers to the name, and the shared XObject resources map it to the image's object
  // number.
  XObjects->Add(name, MakeRef(number));
}

void TPDFBuilder::AddImage(int width, int height, double x, double y, const TPictureBitmap& bitmap,
                           double angle, double opacity, Compression compression) {
  // Encodes on the calling thread and places the result at once.
  AddEncodedImage(width, height, x, y, EncodeImage(bitmap, compression), angle, opacity);
}

}  // namespace velliro
