// The two small sort buttons on the line of the list's heading.
#pragma once

class QLabel;
class QToolButton;
class QWidget;

namespace velliro {

// Makes BtnAscend and BtnDescend (21 x 21) as children of parent.
void CreateSortButtons(QWidget* parent, QToolButton*& ascend, QToolButton*& descend);

// Puts them after the heading's text (its natural width): the first 13 pixels after its
// right end, the second 26 pixels right of the first. Applying a language moves them so too.
void PlaceSortButtons(const QLabel* heading, QToolButton* ascend, QToolButton* descend);

}  // namespace velliro
