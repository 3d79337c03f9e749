// The range and default of every page setting, written once. The settings file, the
// checks of a conversion, velliro-cli and the window's fields all read them from here.
#pragma once

#include <climits>

#include "layout/core/paper_size_table.h"
#include "layout/core/setting_lists.h"
#include "pdf/pdf_compression.h"

namespace velliro {

template <typename T>
struct SettingRange {
  T min;
  T max;
  T default_value;  // a first start's value

  constexpr bool Contains(T value) const { return value >= min && value <= max; }
};

template <typename Table>
constexpr SettingRange<int> IndexRange(const Table& table, int default_index) {
  return {0, static_cast<int>(table.size()) - 1, default_index};
}

namespace settings_range {

inline constexpr SettingRange<double> kMargin{0.0, 10.0, 1.0};  // centimetres, one decimal
inline constexpr SettingRange<int> kScale{1, 100, 100};         // percent, picture-size mode
inline constexpr SettingRange<int> kQuality{0, 100, 20};        // percent of surplus pixels
inline constexpr SettingRange<int> kPosition = IndexRange(PositionList, 4);  // centre
inline constexpr SettingRange<int> kRows{1, INT_MAX, 1};
inline constexpr SettingRange<int> kColumns{1, 9, 1};  // one digit of the tiling text
// The custom page size in points; the defaults are A4's.
inline constexpr SettingRange<int> kPageWidth{1, 10000, 595};
inline constexpr SettingRange<int> kPageHeight{1, 10000, 842};

// List indexes.
inline constexpr SettingRange<int> kPaper = IndexRange(PaperSizeTable, 4);  // A4
// The size list: the papers, then the picture-size item, then the custom item.
inline constexpr SettingRange<int> kSizeList{0, kPaper.max + 2, kPaper.default_value};
inline constexpr SettingRange<int> kTilingList = IndexRange(TilingList, 0);  // "None"
inline constexpr SettingRange<int> kCompressionList =
    IndexRange(CompressionTable, CompressionCode(Compression::JPEG));

// Points that must stay between the two margins of a page.
inline constexpr int kMarginRoom = 50;

}  // namespace settings_range

inline constexpr Compression kDefaultCompression =
    CompressionTable[static_cast<std::size_t>(settings_range::kCompressionList.default_value)].code;

}  // namespace velliro
