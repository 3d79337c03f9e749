// Paints a window's face picture onto its background and gives the window its rounded
// shape. The face is cut into nine pieces so one picture fits any window size.
#pragma once

#include <QImage>
#include <QRegion>

class QWidget;

namespace velliro {

// Paints face onto canvas (resized to width x height) and sets window's rounded mask.
void ApplyWindowSkin(QWidget* window, QImage& canvas, const QImage& face, int height, int width);

// The window shape: (1, 1) to (width, height) with 9 x 9 corner ellipses.
QRegion RoundedWindowRegion(int width, int height);

}  // namespace velliro
