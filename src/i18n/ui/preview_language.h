// The language applied to the two preview windows when they open.
#pragma once

#include "i18n/ui/ui_language.h"

class QWidget;

namespace velliro {

// Applies the window's section of the language file, sets the font to Tahoma 8, draws
// LabelCaption bold except for Chinese and centres it in the 32-pixel title area.
void ApplyPreviewLanguage(QWidget& window, const UiLanguage& language);

}  // namespace velliro
