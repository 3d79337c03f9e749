// What the thumbnail view hands to the program: it selects nothing by mouse itself.
#pragma once

#include <QPoint>
#include <QStringList>
#include <Qt>

namespace velliro {

class ThumbViewHandlers {
 public:
  virtual ~ThumbViewHandlers() = default;
  // pos is in viewport coordinates, global on the screen.
  virtual void ThumbViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                  QPoint pos, QPoint global) = 0;
  // pos: where the double click was, in viewport coordinates.
  virtual void ThumbViewDblClick(QPoint pos) = 0;
  virtual void ThumbViewKeyDown(int key, Qt::KeyboardModifiers modifiers) = 0;
  virtual void ThumbViewKeyUp(int key, Qt::KeyboardModifiers modifiers) = 0;
  // A drag of the view's own entries: whether a drop at pos would be taken, and the drop.
  virtual bool ThumbViewDragOver(QPoint pos) = 0;
  virtual void ThumbViewDragDrop(QPoint pos) = 0;
  // Local files dropped from a file manager, full paths in drop order.
  virtual void ThumbViewFilesDropped(const QStringList& paths) = 0;
};

}  // namespace velliro
