// Child widgets placed by hand, as the skinned windows lay out their controls: made, named
// (language files and tests find controls by name) and put in place in one call.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

namespace velliro {

template <typename T, typename... Args>
T* MakeWidget(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
  T* widget = new T(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

}  // namespace velliro
