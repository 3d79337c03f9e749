/*
 * Brings a preview window into the given language when it opens.
 */
#include "i18n/ui/preview_language.h"

#include <QLabel>
#include <QWidget>

#include "i18n/ui/apply_language_file.h"
#include "i18n/ui/tahoma_font.h"

namespace velliro {

void ApplyPreviewLanguage(QWidget& window, const UiLanguage& language) {
  // An empty name skips the file and keeps the built-in texts, but the font and caption are still
  // set.
  if (!language.name.empty()) ApplyLanguageFile(window, language.File());
  window.setFont(TahomaFont(window.font(), 8));
  auto* caption =
      qobject_cast<QLabel*>(FindWindowComponent(window, QStringLiteral("LabelCaption")));
  if (caption == nullptr) return;
  QFont bold = caption->font();
  bold.setBold(!language.IsChinese());
  caption->setFont(bold);
  caption->adjustSize();
  // adjustSize runs first, so the height used here is the caption's own. Example: a 14-pixel
  // caption goes to y 9.
  caption->move(caption->x(), (32 - caption->height()) / 2);
}

}  // namespace velliro
