// Setting the texts of a window from its section of a language file.
#pragma once

#include <QString>
#include <filesystem>

class QObject;
class QWidget;

namespace velliro {

enum class SetPropertyResult {
  Applied,
  Ignored,    // no such component or property, or a value the control cannot take
  NotANumber  // an integer property whose value is not a decimal number
};

// Sets one property of the registry from its text. A missing component or a property
// the registry lacks for that control changes nothing.
SetPropertyResult SetPropertyFromText(QObject* component, const QString& propertyName,
                                      const QString& value);

// The component of the window with that name (without regard to case); the window
// itself for an empty name.
QObject* FindWindowComponent(QWidget& window, const QString& name);

// Applies the section named after the window's object name. A missing file or section
// changes nothing; an entry that cannot be applied is skipped and the rest still applies.
bool ApplyLanguageFile(QWidget& window, const std::filesystem::path& fileName);

}  // namespace velliro
