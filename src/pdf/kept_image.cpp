#include "pdf/kept_image.h"

#include <cstring>
#include <utility>

namespace velliro {
namespace {

using Matrix = std::array<int, 6>;

// PDF matrices [a b c d e f] map (u, v) to (a u + c v + e, b u + d v + f); `first` acts first.
Matrix Then(const Matrix& first, const Matrix& second) {
  return {first[0] * second[0] + first[1] * second[2],
          first[0] * second[1] + first[1] * second[3],
          first[2] * second[0] + first[3] * second[2],
          first[2] * second[1] + first[3] * second[3],
          first[4] * second[0] + first[5] * second[2] + second[4],
          first[4] * second[1] + first[5] * second[3] + second[5]};
}

// Stored pixels to upright ones in the unit square (v up, the top row at v = 1).
Matrix OrientationMatrix(int orientation) {
  switch (orientation) {
    case 2:
      return {-1, 0, 0, 1, 1, 0};  // mirrored left to right
    case 3:
      return {-1, 0, 0, -1, 1, 1};  // half a turn
    case 4:
      return {1, 0, 0, -1, 0, 1};  // mirrored top to bottom
    case 5:
      return {0, -1, -1, 0, 1, 1};  // mirrored along the main diagonal
    case 6:
      return {0, -1, 1, 0, 0, 1};  // a quarter turn clockwise
    case 7:
      return {0, 1, 1, 0, 0, 0};  // mirrored along the other diagonal
    case 8:
      return {0, 1, -1, 0, 1, 0};  // a quarter turn counter-clockwise
    default:
      return {1, 0, 0, 1, 0, 0};
  }
}

// An ICC profile counts when its colour space has as many components as the data.
bool ProfileFits(const std::string& icc, int components) {
  if (icc.size() < 132) return false;
  const char* space = icc.data() + 16;
  switch (components) {
    case 1:
      return std::memcmp(space, "GRAY", 4) == 0;
    case 3:
      return std::memcmp(space, "RGB ", 4) == 0;
    case 4:
      return std::memcmp(space, "CMYK", 4) == 0;
    default:
      return false;
  }
}

const char* DeviceSpace(int components) {
  return components == 1 ? "DeviceGray" : components == 4 ? "DeviceCMYK" : "DeviceRGB";
}

void AddImageHeader(TPDFStreamObject& stream) {
  stream.Dictionary().Insert(0, "Type", MakeName("XObject"));
  stream.Dictionary().Insert(1, "Subtype", MakeName("Image"));
}

}  // namespace

std::array<int, 6> StoredPlacement(int orientation, int angle_ccw) {
  Matrix m = OrientationMatrix(orientation);
  for (int turns = ((angle_ccw % 360 + 360) % 360) / 90; turns > 0; --turns) {
    m = Then(m, OrientationMatrix(8));
  }
  return m;
}

TPDFEncodedImage EmbedJpegData(std::vector<std::uint8_t> bytes, const TJpegFileInfo& info,
                               int angle_ccw) {
  bytes.resize(info.data_end);
  TPDFEncodedImage encoded;
  encoded.width = info.width;
  encoded.height = info.height;
  encoded.placement = StoredPlacement(info.orientation, angle_ccw);
  encoded.image = std::make_unique<TPDFStreamObject>(std::move(bytes));
  auto& dictionary = encoded.image->Dictionary();
  AddImageHeader(*encoded.image);
  dictionary.Add("Filter", MakeName("DCTDecode"));
  if (ProfileFits(info.icc, info.components)) {
    encoded.colour_profile = std::make_unique<TPDFStreamObject>(
        reinterpret_cast<const std::uint8_t*>(info.icc.data()), info.icc.size());
    encoded.colour_profile->Dictionary().Add("N", MakeInteger(info.components));
    encoded.colour_profile->Dictionary().Add("Alternate", MakeName(DeviceSpace(info.components)));
  } else {
    dictionary.Add("ColorSpace", MakeName(DeviceSpace(info.components)));
  }
  dictionary.Add("BitsPerComponent", MakeInteger(8));
  if (info.components == 4 && info.adobe) {
    // Adobe's four-component JPEGs hold their inks inverted.
    auto decode = std::make_unique<TPDFArrayObject>();
    for (int i = 0; i < 4; ++i) {
      decode->Add(MakeInteger(1));
      decode->Add(MakeInteger(0));
    }
    dictionary.Add("Decode", std::move(decode));
  }
  dictionary.Add("Width", MakeInteger(info.width));
  dictionary.Add("Height", MakeInteger(info.height));
  encoded.image->SpillToTempFile();
  return encoded;
}

TPDFEncodedImage EmbedFaxStrip(TTiffFaxStrip strip, int angle_ccw) {
  TPDFEncodedImage encoded;
  encoded.width = strip.width;
  encoded.height = strip.height;
  encoded.placement = StoredPlacement(strip.orientation, angle_ccw);
  auto parameters = std::make_unique<TPDFDictionaryObject>();
  // K > 0 allows up to K - 1 two-dimensional rows after each one-dimensional row; the
  // TIFF does not say how many its writer used, and the height is always enough.
  parameters->Add("K", MakeInteger(strip.group4 ? -1 : strip.two_dimensional ? strip.height : 0));
  parameters->Add("BlackIs1", std::make_unique<TPDFBooleanObject>(strip.black_is_1));
  parameters->Add("Columns", MakeInteger(strip.width));
  parameters->Add("Rows", MakeInteger(strip.height));
  // TIFF's fill bits end each end-of-line code on a byte, while the filter's byte alignment
  // would put the row's own code there; readers skip fill bits before end-of-line codes, so
  // such data is declared as having them.
  parameters->Add("EncodedByteAlign", std::make_unique<TPDFBooleanObject>(false));
  if (strip.byte_aligned) parameters->Add("EndOfLine", std::make_unique<TPDFBooleanObject>(true));
  // Rows decides where the page ends, whether or not the writer added an end-of-block code.
  parameters->Add("EndOfBlock", std::make_unique<TPDFBooleanObject>(false));
  encoded.image = std::make_unique<TPDFStreamObject>(std::move(strip.data));
  AddImageHeader(*encoded.image);
  auto& dictionary = encoded.image->Dictionary();
  dictionary.Add("Filter", MakeName("CCITTFaxDecode"));
  dictionary.Add("DecodeParms", std::move(parameters));
  dictionary.Add("ColorSpace", MakeName("DeviceGray"));
  dictionary.Add("BitsPerComponent", MakeInteger(1));
  dictionary.Add("Width", MakeInteger(encoded.width));
  dictionary.Add("Height", MakeInteger(encoded.height));
  encoded.image->SpillToTempFile();
  return encoded;
}

}  // namespace velliro
