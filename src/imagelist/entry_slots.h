// How one frame of a picture file is written into a list entry, and read back.
#pragma once

#include <string>
#include <vector>

#include "imagelist/thumb_list_model.h"

namespace velliro {

// The entry of frame k of a file holding frame_count frames; path is UTF-8.
ThumbEntry MakeThumbEntry(const std::string& path, int k, int frame_count);

// The caption under a thumbnail: the bottom text without its frame digits, prefixed
// with "N - " for an entry of a multi-frame file.
std::string CaptionOf(const std::string& bottom, int tag);

// The tag after a turn by delta degrees (+90 or -90); the frame ordinal is kept.
int RotatedTag(int tag, int delta);

// Byte order with a..z taken as A..Z and a prefix first; negative, 0 or positive.
int CompareBottomTexts(const std::string& a, const std::string& b);

// The selection after toggling index: without it when it was selected, else with it
// appended, in selection order.
std::vector<int> ToggleSelection(const std::vector<int>& selection, int index);

}  // namespace velliro
