// The picture formats the program takes, by file name extension.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

namespace velliro {

// Which library decodes a format. Everything but camera raw goes to libvips (whose
// ImageMagick fallback covers the rarer formats); a camera raw that LibRaw refuses gets
// libvips as a second try, since some raw names hold plain TIFF or JPEG data.
enum class PictureDecoder { Vips, CameraRaw };

struct PictureFormat {
  const char* name;
  const char* extensions;  // lower case, without dots, one space between them
  PictureDecoder decoder;
  // The shared MIME database's names, for the desktop entry's "Open With"; one space
  // between them, empty when desktops know none.
  const char* mime_types;
};

// One row per format. The extensions decide what the list takes from dialogs, folders,
// drops and the command line, and the open dialog's filter lists them in this order.
inline constexpr auto PictureFormatTable = std::to_array<PictureFormat>({
    {"TIFF", "tiff tif", PictureDecoder::Vips, "image/tiff"},
    {"Fax", "fax g3n g3f", PictureDecoder::Vips, ""},
    {"Xerox TIFF", "xif", PictureDecoder::Vips, ""},
    {"GIF", "gif", PictureDecoder::Vips, "image/gif"},
    {"JPEG", "jpeg jpg jpe jif jfif", PictureDecoder::Vips, "image/jpeg"},
    {"PCX", "pcx", PictureDecoder::Vips, "image/vnd.zbrush.pcx"},
    {"Windows bitmap", "bmp dib rle", PictureDecoder::Vips, "image/bmp"},
    {"Windows icon and cursor", "ico cur", PictureDecoder::Vips,
     "image/vnd.microsoft.icon image/x-win-bitmap"},
    {"PNG", "png", PictureDecoder::Vips, "image/png"},
    {"DICOM", "dicom dcm dic v2", PictureDecoder::Vips, "application/dicom"},
    {"Windows metafile", "wmf emf", PictureDecoder::Vips, "image/wmf image/emf"},
    {"Targa", "targa tga vda icb vst", PictureDecoder::Vips, "image/x-tga"},
    {"Alias PIX", "pix", PictureDecoder::Vips, ""},
    {"Portable anymap", "pxm ppm pgm pbm", PictureDecoder::Vips,
     "image/x-portable-pixmap image/x-portable-graymap image/x-portable-bitmap "
     "image/x-portable-anymap"},
    {"Wireless bitmap", "wbmp", PictureDecoder::Vips, "image/vnd.wap.wbmp"},
    {"JPEG 2000", "jp2 j2k jpc j2c", PictureDecoder::Vips, "image/jp2 image/x-jp2-codestream"},
    {"Multi-page PCX", "dcx", PictureDecoder::Vips, ""},
    {"Photoshop", "psd psb", PictureDecoder::Vips, "image/vnd.adobe.photoshop"},
    {"Layered picture", "iev all ien lyr", PictureDecoder::Vips, ""},
    {"JPEG XR", "wdp hdp jxr", PictureDecoder::Vips, ""},
    {"DirectDraw surface", "dds", PictureDecoder::Vips, "image/x-dds"},
    {"HEIF", "heic heif heics avcs heifs", PictureDecoder::Vips, "image/heif"},
    {"WebP", "webp", PictureDecoder::Vips, "image/webp"},
    {"AVIF", "avif", PictureDecoder::Vips, "image/avif"},
    {"JPEG XL", "jxl", PictureDecoder::Vips, "image/jxl"},
    {"Camera raw",
     "crw cr2 cr3 dng nef raw raf x3f orf srf mrw dcr bay pef sr2 arw kdc mef 3fr k25 erf "
     "cam cs1 dc2 dcs fff mdc mos nrw ptx pxn rdc rw2 rwl iiq srw",
     PictureDecoder::CameraRaw,
     "image/x-dcraw image/x-canon-crw image/x-canon-cr2 image/x-canon-cr3 image/x-adobe-dng "
     "image/x-nikon-nef image/x-panasonic-rw image/x-fuji-raf image/x-sigma-x3f "
     "image/x-olympus-orf image/x-sony-srf image/x-minolta-mrw image/x-kodak-dcr "
     "image/x-pentax-pef image/x-sony-sr2 image/x-sony-arw image/x-kodak-kdc "
     "image/x-kodak-k25 image/x-nikon-nrw image/x-panasonic-rw2"},
});

// The extensions of one format, in its row's order.
std::vector<std::string_view> FormatExtensions(const PictureFormat& format);

// The row whose extensions hold the name's extension (any case); nullptr for none.
const PictureFormat* FindPictureFormat(const std::filesystem::path& name);

// Judges by the extension alone (any case); opens nothing. Names without an extension,
// PDF, PostScript, SVG and video names are refused.
bool IsPictureFile(const std::filesystem::path& name);

// Whether the extension is one of the formats LibRaw decodes.
bool IsCameraRawFile(const std::filesystem::path& name);

// Frames the file holds as the program counts them, judged by the format found in its
// content: pages of a TIFF or DCX, frames of a GIF (or animated WebP/HEIF), images of an
// icon, frames of a DICOM file, 1 for every other readable picture (a PSD counts 1 however
// many layers it has); 0 when the file is missing or cannot be read.
int FrameCount(const std::filesystem::path& file);

}  // namespace velliro
