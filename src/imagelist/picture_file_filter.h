// The name filter of the picture open dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace velliro {

// "*.tiff", "*.tif", ...: the extensions the list takes, in the format table's order.
QStringList PictureFilePatterns();
// "<label> (*.tiff *.tif ...)".
QString PictureFileFilter(const QString& label);

}  // namespace velliro
