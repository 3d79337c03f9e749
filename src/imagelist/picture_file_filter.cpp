#include "imagelist/picture_file_filter.h"

namespace velliro {

QStringList PictureFilePatterns() {
  // Mirrors the picture layer's format table; a test checks each against IsPictureFile.
  static const char* const kExtensions[] = {
      "tiff", "tif", "fax", "g3n", "g3f", "xif", "gif", "jpeg", "jpg", "jpe", "jif", "jfif",
      "pcx", "bmp", "dib", "rle", "ico", "cur", "png", "dicom", "dcm", "dic", "v2", "wmf",
      "emf", "targa", "tga", "vda", "icb", "vst", "pix", "pxm", "ppm", "pgm", "pbm", "wbmp",
      "jp2", "j2k", "jpc", "j2c", "dcx", "psd", "psb", "iev", "all", "ien", "lyr", "wdp",
      "hdp", "jxr", "dds", "heic", "heif", "heics", "avcs", "heifs", "webp", "avif", "jxl",
      "crw", "cr2", "cr3", "dng", "nef", "raw", "raf", "x3f", "orf", "srf", "mrw", "dcr",
      "bay", "pef", "sr2", "arw", "kdc", "mef", "3fr", "k25", "erf", "cam", "cs1", "dc2",
      "dcs", "fff", "mdc", "mos", "nrw", "ptx", "pxn", "rdc", "rw2", "rwl", "iiq", "srw"};
  QStringList patterns;
  for (const char* ext : kExtensions) patterns << QStringLiteral("*.") + QString::fromLatin1(ext);
  return patterns;
}

QString PictureFileFilter(const QString& label) {
  return label + QStringLiteral(" (") + PictureFilePatterns().join(QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace velliro
