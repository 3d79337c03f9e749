// After a language is applied, every label and header button shows its whole text:
// labels grow into the room their row has (their fields give way, keeping their right
// edges), and what still does not fit gets a smaller font.
#pragma once

class QWidget;

namespace velliro {

void FitTextsToControls(QWidget& window);

}  // namespace velliro
