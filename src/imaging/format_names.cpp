/*
 * Holds the picture format table (display name, extensions and MIME types, each list separated by
 * spaces) and derives a MIME list and a printable table from it. Both derivations walk kFormats in
 * order and split its fields with Words, so the extra spacing within a field does not reach their
 * output.
 */
#include "imaging/format_names.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace velliro {
namespace {

// MIME types are the names of the shared MIME database, so that file managers offer
// the program for exactly these files.
constexpr std::array<PictureFormat, 26> kFormats = {{
    {"TIFF Image", "tiff tif fax g3n g3f xif", "image/tiff"},
    {"GIF Image", "gif", "image/gif"},
    {"JPEG Image", "jpeg jpg jpe jif jfif", "image/jpeg"},
    {"PaintBrush", "pcx", "image/vnd.zbrush.pcx"},
    {"Windows Bitmap", "bmp dib rle", "image/bmp"},
    {"Windows Icon", "ico", "image/vnd.microsoft.icon"},
    {"Windows Cursor", "cur", "image/x-win-bitmap"},
    {"Portable Network Graphics", "png", "image/png"},
    {"DICOM Medical Image", "dicom dcm dic v2", "application/dicom"},
    {"Windows Metafile", "wmf", "image/wmf"},
    {"Enhanced Metafile", "emf", "image/emf"},
    {"Targa Image", "targa tga vda icb vst pix", "image/x-tga"},
    {"Portable Pixmap", "pxm ppm pgm pbm",
     "image/x-portable-pixmap image/x-portable-graymap image/x-portable-bitmap "
     "image/x-portable-anymap"},
    {"Wireless Bitmap", "wbmp", "image/vnd.wap.wbmp"},
    {"JPEG2000", "jp2", "image/jp2"},
    {"JPEG2000 Code Stream", "j2k jpc j2c", "image/x-jp2-codestream"},
    {"Multipage PCX", "dcx", ""},
    {"Camera Raw Image",
     "crw cr2 cr3 dng nef raw raf x3f orf srf mrw dcr bay pef sr2 arw kdc mef 3fr k25 erf "
     "cam cs1 dc2 dcs fff mdc mos nrw ptx pxn rdc rw2 rwl iiq srw",
     "image/x-dcraw image/x-canon-crw image/x-canon-cr2 image/x-canon-cr3 image/x-adobe-dng "
     "image/x-nikon-nef image/x-panasonic-rw image/x-fuji-raf image/x-sigma-x3f "
     "image/x-olympus-orf image/x-sony-srf image/x-minolta-mrw image/x-kodak-dcr "
     "image/x-pentax-pef image/x-sony-sr2 image/x-sony-arw image/x-kodak-kdc "
     "image/x-kodak-k25 image/x-nikon-nrw image/x-panasonic-rw2"},
    {"Photoshop PSD", "psd psb", "image/vnd.adobe.photoshop"},
    {"Vector Objects File", "iev", ""},
    {"Vector Advanced File", "all", ""},
    {"Layered picture", "ien lyr", ""},
    {"Microsoft HD Photo", "wdp hdp jxr", ""},
    {"DirectDraw Surface", "dds", "image/x-dds"},
    {"High Efficiency Image File", "heic heif heics avcs heifs", "image/heif"},
    {"WebP", "webp", "image/webp"},
}};

// Splits on any whitespace by stream extraction, so blank or empty text gives no words and runs of
// spaces never give an empty word.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const PictureFormat> PictureFormats() { return kFormats; }

std::vector<std::string> PictureMimeTypes() {
  std::vector<std::string> types;
  for (const PictureFormat& format : kFormats) {
    for (std::string& type : Words(format.mime_types)) {
      // The linear search keeps only the first occurrence, so the order follows the table; rows
      // whose mime_types is empty add nothing.
      if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(std::move(type));
    }
  }
  return types;
}

std::string FormatTableText() {
  std::size_t width = 0;
  // The width is that of the longest name, so every extension list starts in one column.
  for (const PictureFormat& format : kFormats) width = std::max(width, format.name.size());
  std::string text;
  for (const PictureFormat& format : kFormats) {
    text += format.name;
    // Pads to width + 2; if the longest name has 10 characters, a 3-character name gets 9 spaces.
    text.append(width + 2 - format.name.size(), ' ');
    std::string extensions;
    for (const std::string& ext : Words(format.extensions)) {
      // Rejoins the words with single spaces; a row with no extensions still ends its line after
      // the padding.
      if (!extensions.empty()) extensions += ' ';
      extensions += ext;
    }
    text += extensions + '\n';
  }
  return text;
}

}  // namespace velliro
