/*
 * Holds, per Qt class, the named properties a language file may set, each with a setter that casts
 * the object and applies a typed value. MakeStandard fills the shared registry once, on the first
 * call of Standard. Find walks the object's class chain from the most derived class up, so a
 * QLabel's Caption wins over QWidget's window title. When a setter returns false, it has not
 * changed the control, either because the object is not of its class or because the value is out
 * of range.
 */
#include "i18n/ui/property_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>

namespace velliro {
namespace {

// Wraps a typed setter: apply runs only when qobject_cast to T succeeds; otherwise the result is
// false.
template <typename T, typename F>
RegisteredProperty Prop(const char* name, PropertyKind kind, F apply) {
  return {QString::fromLatin1(name), kind, [apply](QObject& o, const PropertyValue& v) {
            T* control = qobject_cast<T*>(&o);
            return control != nullptr && apply(*control, v);
          }};
}

// std::get throws std::bad_variant_access when the value holds another type, so callers must pass
// a value that matches the property's kind.
const QString& TextOf(const PropertyValue& v) { return std::get<QString>(v); }
int IntOf(const PropertyValue& v) { return std::get<int>(v); }
const QStringList& ListOf(const PropertyValue& v) { return std::get<QStringList>(v); }

PropertyRegistry MakeStandard() {
  using K = PropertyKind;
  PropertyRegistry r;
  const QMetaObject& widget = QWidget::staticMetaObject;
  r.Register(widget, Prop<QWidget>("Caption", K::Text, [](QWidget& w, const PropertyValue& v) {
               w.setWindowTitle(TextOf(v));
               return true;
             }));
  r.Register(widget, Prop<QWidget>("Hint", K::Text, [](QWidget& w, const PropertyValue& v) {
               w.setToolTip(TextOf(v));
               return true;
             }));
  // Left and Top each move one coordinate and keep the other.
  r.Register(widget, Prop<QWidget>("Left", K::Integer, [](QWidget& w, const PropertyValue& v) {
               w.move(IntOf(v), w.y());
               return true;
             }));
  r.Register(widget, Prop<QWidget>("Top", K::Integer, [](QWidget& w, const PropertyValue& v) {
               w.move(w.x(), IntOf(v));
               return true;
             }));
  r.Register(widget, Prop<QWidget>("Width", K::Integer, [](QWidget& w, const PropertyValue& v) {
               // Negative values or values above Qt's maximum widget size are refused. Example: a
               // Width of -5 returns false and leaves the width unchanged.
               if (IntOf(v) < 0 || IntOf(v) > QWIDGETSIZE_MAX) return false;
               w.resize(IntOf(v), w.height());
               return true;
             }));
  r.Register(widget, Prop<QWidget>("Height", K::Integer, [](QWidget& w, const PropertyValue& v) {
               if (IntOf(v) < 0 || IntOf(v) > QWIDGETSIZE_MAX) return false;
               w.resize(w.width(), IntOf(v));
               return true;
             }));

  // Registered on QLabel, so Find reaches it before QWidget's Caption, which would set a window
  // title instead.
  r.Register(QLabel::staticMetaObject,
             Prop<QLabel>("Caption", K::Text, [](QLabel& l, const PropertyValue& v) {
               l.setText(TextOf(v));
               return true;
             }));
  r.Register(
      QAbstractButton::staticMetaObject,
      Prop<QAbstractButton>("Caption", K::Text, [](QAbstractButton& b, const PropertyValue& v) {
        b.setText(TextOf(v));
        return true;
      }));
  r.Register(QGroupBox::staticMetaObject,
             Prop<QGroupBox>("Caption", K::Text, [](QGroupBox& g, const PropertyValue& v) {
               g.setTitle(TextOf(v));
               return true;
             }));
  r.Register(QMenu::staticMetaObject,
             Prop<QMenu>("Caption", K::Text, [](QMenu& m, const PropertyValue& v) {
               m.setTitle(TextOf(v));
               return true;
             }));
  r.Register(QLineEdit::staticMetaObject,
             Prop<QLineEdit>("Text", K::Text, [](QLineEdit& e, const PropertyValue& v) {
               e.setText(TextOf(v));
               return true;
             }));
  // The list is left with no entry selected; ApplyLanguage puts the user's choice back afterwards.
  r.Register(QComboBox::staticMetaObject,
             Prop<QComboBox>("Items", K::StringList, [](QComboBox& c, const PropertyValue& v) {
               // Replacing the list is no choice of the user's: no change handlers run.
               const QSignalBlocker quiet(&c);
               c.clear();
               c.addItems(ListOf(v));
               c.setCurrentIndex(-1);
               return true;
             }));
  r.Register(
      QPlainTextEdit::staticMetaObject,
      Prop<QPlainTextEdit>("Lines", K::StringList, [](QPlainTextEdit& e, const PropertyValue& v) {
        e.setPlainText(ListOf(v).join(QLatin1Char('\n')));
        return true;
      }));
  r.Register(QPlainTextEdit::staticMetaObject,
             Prop<QPlainTextEdit>("Text", K::Text, [](QPlainTextEdit& e, const PropertyValue& v) {
               e.setPlainText(TextOf(v));
               return true;
             }));
  r.Register(
      QTreeWidget::staticMetaObject,
      Prop<QTreeWidget>("Columns", K::ListColumns, [](QTreeWidget& t, const PropertyValue& v) {
        QTreeWidgetItem* header = t.headerItem();
        if (header == nullptr) return false;
        const QStringList& captions = ListOf(v);
        // Only as many captions as existing columns are used. Example: 3 columns with 5 captions
        // sets 3, and 3 columns with 2 captions sets the first 2 and keeps the third.
        const int n = std::min<int>(t.columnCount(), captions.size());
        for (int i = 0; i < n; ++i) header->setText(i, captions[i]);
        return true;
      }));

  r.Register(QAction::staticMetaObject,
             Prop<QAction>("Caption", K::Text, [](QAction& a, const PropertyValue& v) {
               a.setText(TextOf(v));
               return true;
             }));
  r.Register(QAction::staticMetaObject,
             Prop<QAction>("Hint", K::Text, [](QAction& a, const PropertyValue& v) {
               a.setToolTip(TextOf(v));
               a.setStatusTip(TextOf(v));
               return true;
             }));
  return r;
}

}  // namespace

const PropertyRegistry& PropertyRegistry::Standard() {
  // Built on the first call and shared by every later one.
  static const PropertyRegistry registry = MakeStandard();
  return registry;
}

// A property for a class already known is appended to its entry. A repeated name is kept, but Find
// returns the one registered first.
void PropertyRegistry::Register(const QMetaObject& kind, RegisteredProperty property) {
  for (KindProperties& k : kinds_) {
    if (k.kind == &kind) {
      k.properties.append(std::move(property));
      return;
    }
  }
  kinds_.append({&kind, {std::move(property)}});
}

const RegisteredProperty* PropertyRegistry::Find(const QObject& component,
                                                 const QString& name) const {
  // Walks from the object's own class through its base classes. The first class with a matching
  // name wins, compared without case, so "caption" finds Caption.
  for (const QMetaObject* m = component.metaObject(); m != nullptr; m = m->superClass()) {
    for (const KindProperties& k : kinds_) {
      if (k.kind != m) continue;
      for (const RegisteredProperty& p : k.properties) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
      }
    }
  }
  return nullptr;
}

}  // namespace velliro
