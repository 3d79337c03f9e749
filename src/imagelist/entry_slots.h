// How one frame of a picture file becomes a list entry, and the texts shown for it.
#pragma once

#include <string>
#include <vector>

#include "imagelist/thumb_list_model.h"

namespace velliro {

// The entry of frame k of a file holding frame_count frames; path is UTF-8.
ListEntry MakeListEntry(std::string path, int k, int frame_count, int angle = 0);

// The file name part of the entry's path (after the last delimiter of either kind, as
// names may come from Windows too).
std::string NameOf(const ListEntry& entry);
// The name and the four-digit frame index: what the list sorts by.
std::string BottomTextOf(const ListEntry& entry);
// The caption under a thumbnail: the name, prefixed with "N - " (N counted from 1) for an
// entry of a multi-frame file.
std::string CaptionOf(const ListEntry& entry);
// Frame ordinal * 1000 + angle, the ordinal 0 for a one-frame file.
int TagOf(const ListEntry& entry);

// The angle after a turn by delta degrees (+90 or -90).
int TurnedAngle(int angle, int delta);
// The tag after a turn by delta degrees (+90 or -90); the frame ordinal is kept.
int RotatedTag(int tag, int delta);

// Byte order with a..z taken as A..Z and a prefix first; negative, 0 or positive.
int CompareBottomTexts(const std::string& a, const std::string& b);

// The selection after toggling index: without it when it was selected, else with it
// appended, in selection order.
std::vector<int> ToggleSelection(const std::vector<int>& selection, int index);

}  // namespace velliro
