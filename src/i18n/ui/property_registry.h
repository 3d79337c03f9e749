// The properties a language file may set, by control kind and name. Only what is listed
// here can be set from a file: texts, hints, lists and integer layout values.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

class QObject;
struct QMetaObject;

namespace velliro {

enum class PropertyKind {
  Integer,     // decimal text
  Text,        // the value as it stands
  StringList,  // pieces cut at "||", replacing the whole list
  ListColumns  // pieces cut at "||" become the captions of the existing columns
};

using PropertyValue = std::variant<int, QString, QStringList>;

struct RegisteredProperty {
  QString name;
  PropertyKind kind;
  // False when the control cannot take this value; the control is then left as it was.
  std::function<bool(QObject&, const PropertyValue&)> set;
};

class PropertyRegistry {
 public:
  // Caption, Hint, Text, Items, Lines, Columns, Left, Top, Width, Height for the
  // controls the windows are built from.
  static const PropertyRegistry& Standard();

  void Register(const QMetaObject& kind, RegisteredProperty property);

  // The property of that name (without regard to case) for the object's class or the
  // nearest base class that has one; nullptr when none does.
  const RegisteredProperty* Find(const QObject& component, const QString& name) const;

 private:
  struct KindProperties {
    const QMetaObject* kind;
    QList<RegisteredProperty> properties;
  };
  QList<KindProperties> kinds_;
};

}  // namespace velliro
