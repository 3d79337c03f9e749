#include "app/ui/help_page.h"

#include <QDesktopServices>
#include <QUrl>

#include "common/unscramble_text.h"

namespace velliro {

QString HelpAddress(const QString& language) {
  if (language == QLatin1String("Chinese")) return QStringLiteral("https://velliro.app/help/zh/");
  // Kept scrambled in the binary like the document's Creator text.
  static const char kScrambled[] = "iuuqt;00wfmmjsp/bqq0ifmq0fo0";
  return QString::fromStdString(UnscrambleText(kScrambled));
}

bool OpenHelpPage(const QString& address) {
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromUserInput(trimmed));
}

}  // namespace velliro
