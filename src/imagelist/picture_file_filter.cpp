/*
 * Builds the open dialog's name patterns from the format table: each extension of each format
 * becomes "*.ext" in table order, and PictureFileFilter joins them with spaces inside parentheses
 * after a label.
 */
#include "imagelist/picture_file_filter.h"

#include "imaging/format_table.h"

namespace velliro {

QStringList PictureFilePatterns() {
  QStringList patterns;
  for (const PictureFormat& format : PictureFormatTable) {
    for (std::string_view ext : FormatExtensions(format)) {
      // Extensions are read as Latin-1 text.
      patterns << QStringLiteral("*.") +
                      QString::fromLatin1(ext.data(), static_cast<qsizetype>(ext.size()));
    }
  }
  return patterns;
}

QString PictureFileFilter(const QString& label) {
  return label + QStringLiteral(" (") + PictureFilePatterns().join(QLatin1Char(' ')) +
         QLatin1Char(')');
}

}  // namespace velliro
