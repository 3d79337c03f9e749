/*
 * Applies a window's language section to its Qt objects. ApplyLanguageFile reads the entries of
 * the section named after the window's object name, and FindWindowComponent resolves each
 * component name. SetPropertyFromText looks the property up in PropertyRegistry::Standard,
 * converts the text to the kind the registry gives, and calls the registered setter.
 */
#include "i18n/ui/apply_language_file.h"

#include <QWidget>

#include "i18n/core/language_file.h"
#include "i18n/ui/property_registry.h"

namespace velliro {
namespace {

// Decimal only, with an optional sign, as the file format has it.
bool ParseDecimal(const QString& text, int& value) {
  // Blanks, hex and a lone sign are refused here. toInt's ok flag then refuses values beyond int,
  // such as 99999999999.
  if (text.isEmpty()) return false;
  int start = text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+') ? 1 : 0;
  if (start == text.size()) return false;
  for (int i = start; i < text.size(); ++i) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
  }
  bool ok = false;
  value = text.toInt(&ok, 10);
  return ok;
}

QStringList SplitValue(const QString& value) {
  QStringList pieces;
  // The text goes through a UTF-8 std::string so that SplitText can be used, then back to QString.
  for (const std::string& piece : SplitText(value.toStdString())) {
    pieces.append(QString::fromStdString(piece));
  }
  return pieces;
}

}  // namespace

SetPropertyResult SetPropertyFromText(QObject* component, const QString& propertyName,
                                      const QString& value) {
  if (component == nullptr) return SetPropertyResult::Ignored;
  const RegisteredProperty* property = PropertyRegistry::Standard().Find(*component, propertyName);
  if (property == nullptr) return SetPropertyResult::Ignored;
  PropertyValue parsed;
  switch (property->kind) {
    case PropertyKind::Integer: {
      int number = 0;
      if (!ParseDecimal(value, number)) return SetPropertyResult::NotANumber;
      parsed = number;
      break;
    }
    case PropertyKind::Text:
      parsed = value;
      break;
    case PropertyKind::StringList:
    case PropertyKind::ListColumns:
      parsed = SplitValue(value);
      break;
  }
  // A setter that refuses the value gives Ignored, the same as a missing property.
  return property->set(*component, parsed) ? SetPropertyResult::Applied
                                           : SetPropertyResult::Ignored;
}

QObject* FindWindowComponent(QWidget& window, const QString& name) {
  if (name.isEmpty()) return &window;
  // findChildren searches all descendants, not only direct children. Where several names differ
  // only in case, the first in its order wins.
  const QList<QObject*> all = window.findChildren<QObject*>();
  for (QObject* child : all) {
    if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

bool ApplyLanguageFile(QWidget& window, const std::filesystem::path& fileName) {
  const std::string section = window.objectName().toStdString();
  for (const LanguageEntry& entry : ReadWindowSection(fileName, section)) {
    // A missing component gives nullptr, which SetPropertyFromText answers with Ignored, so one
    // bad entry does not stop the others. The results are not collected, and the function returns
    // true.
    QObject* component = FindWindowComponent(window, QString::fromStdString(entry.key.component));
    SetPropertyFromText(component, QString::fromStdString(entry.key.property),
                        QString::fromStdString(entry.value));
  }
  return true;
}

}  // namespace velliro
