// Page content fragments; each begins with a line feed.
#pragma once

#include <cstdint>
#include <string>

namespace velliro {

std::string OpSave();
std::string OpRestore();
std::string OpTranslate(double tx, double ty);
// Empty when the angle is exactly 0; degrees, counter-clockwise.
std::string OpRotate(double angle);
std::string OpScale(double sx, double sy);
std::string OpFillAlpha(const std::string& state_name);
std::string OpStrokeAlpha(const std::string& state_name);
std::string OpDrawXObject(const std::string& name);
// Colours are 0x00BBGGRR.
std::string OpFillColor(std::uint32_t colour);
std::string OpStrokeColor(std::uint32_t colour);
std::string OpLineWidth(double width);
// text is written escaped as a literal string.
std::string OpText(int font_index, double font_size, int render_mode, const std::string& text);

}  // namespace velliro
