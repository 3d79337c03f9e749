// The windows' font: Tahoma at a point size, keeping the fallbacks of the font it replaces
// so that Chinese texts still find their glyphs where Tahoma has none.
#pragma once

#include <QFont>

namespace velliro {

inline QFont TahomaFont(const QFont& current, int pointSize) {
  QFont font = current;
  QStringList families = current.families();
  families.removeAll(QStringLiteral("Tahoma"));
  families.prepend(QStringLiteral("Tahoma"));
  font.setFamilies(families);
  font.setPointSize(pointSize);
  return font;
}

}  // namespace velliro
