/*
 * Chooses and opens the help page. ManualCode turns a language name into a manual folder code and
 * ManualPage looks for that folder's index.html in two places under appPath. HelpManualFile falls
 * back to the English manual, and HelpPageFor falls back to the web address. OpenHelpPage passes
 * the chosen page to the desktop.
 */
#include "app/ui/help_page.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "common/unscramble_text.h"

namespace velliro {
namespace {

// The manual's folder name for each shipped language.
QString ManualCode(const QString& language) {
  static const struct {
    const char* language;
    const char* code;
  } kCodes[] = {{"English", "en"}, {"Chinese", "zh"}, {"German", "de"}, {"French", "fr"}};
  // The comparison ignores case; a language not in the table gives an empty code.
  for (const auto& entry : kCodes) {
    if (language.compare(QLatin1String(entry.language), Qt::CaseInsensitive) == 0) {
      return QLatin1String(entry.code);
    }
  }
  return {};
}

QString ManualPage(const QString& appPath, const QString& code) {
  const QDir app(appPath);
  // The folder beside the program is tried first, and the first existing file wins. With appPath
  // /opt/v/bin and code de, the second try is /opt/v/share/velliro/help/de/index.html once
  // cleaned.
  for (const QString& folder : {app.filePath(QStringLiteral("help")),
                                app.filePath(QStringLiteral("../share/velliro/help"))}) {
    const QString page = QDir(folder).filePath(code + QStringLiteral("/index.html"));
    if (QFileInfo(page).isFile()) return QDir::cleanPath(QFileInfo(page).absoluteFilePath());
  }
  return {};
}

}  // namespace

QString HelpAddress(const QString& language) {
  // This is an exact, case-sensitive match, unlike ManualCode.
  if (language == QLatin1String("Chinese")) return QStringLiteral("https://velliro.app/help/zh/");
  // Kept scrambled in the binary like the document's Creator text.
  static const char kScrambled[] = "iuuqt;00wfmmjsp/bqq0ifmq0fo0";
  return QString::fromStdString(UnscrambleText(kScrambled));
}

QString HelpManualFile(const QString& appPath, const QString& language) {
  const QString code = ManualCode(language);
  // An unknown language skips straight to the English manual.
  if (!code.isEmpty()) {
    const QString page = ManualPage(appPath, code);
    if (!page.isEmpty()) return page;
  }
  return ManualPage(appPath, QStringLiteral("en"));
}

QString HelpPageFor(const QString& appPath, const QString& language) {
  const QString manual = HelpManualFile(appPath, language);
  return manual.isEmpty() ? HelpAddress(language) : manual;
}

bool OpenHelpPage(const QString& address) {
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty()) return false;
  // A manual page is a file; fromUserInput would also take it, but only when absolute.
  const QUrl url = QFileInfo(trimmed).isAbsolute() && QFileInfo::exists(trimmed)
                       ? QUrl::fromLocalFile(trimmed)
                       : QUrl::fromUserInput(trimmed);
  return QDesktopServices::openUrl(url);
}

}  // namespace velliro
