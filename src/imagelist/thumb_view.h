// The thumbnail grid of the image list: draws the entries of its model with their
// captions, selection frames and turned thumbnails, makes thumbnails lazily, and passes
// mouse, key and drop input to the program's handlers.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QSize>
#include <functional>

#include "imagelist/thumb_geometry.h"
#include "imagelist/thumb_list_model.h"

class QDrag;
class QMimeData;
class QTimer;

namespace velliro {

class ThumbnailLoader;
class ThumbViewHandlers;

class TThumbView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr const char* kDragMimeType = "application/x-velliro-thumbview";

  explicit TThumbView(QWidget* parent = nullptr);
  ~TThumbView() override;

  ThumbListModel& Model() { return model_; }
  const ThumbListModel& Model() const { return model_; }
  void SetHandlers(ThumbViewHandlers* handlers) { handlers_ = handlers; }

  // Follows the model's listChanged(): new scroll range and a repaint.
  void ListChanged();
  // Redraw now, e.g. after the selection or a rotation changed.
  void Repaint();
  // No repainting between these; EndUpdate repaints. They nest.
  void BeginUpdate();
  void EndUpdate();

  // Clears the list and the thumbnail cache.
  void Clear();

  ThumbGrid Grid() const;
  // Viewport coordinates.
  int EntryAt(QPoint pos) const;
  int InsertionIndexAt(QPoint pos) const;
  QRect CellRectInViewport(int index) const;
  void EnsureVisible(int index);

  // Size of the thumbnail kept for entry i, 0 x 0 when not made.
  QSize StoredThumbnailSize(int index) const;
  // Makes entry i's thumbnail now when it is not made yet.
  void LoadNow(int index);
  ThumbnailLoader& Loader() { return *loader_; }

  // A drag of the selected entries starts once the pointer moved the threshold with
  // the left button down. collapse_to: the entry left as the only selected one when
  // the button is released without a drag (a click inside a multiple selection).
  void ArmDrag(QPoint pos, int collapse_to = -1);
  void EndDrag();
  bool DragArmed() const { return drag_armed_; }

  // Where Shift+arrows and Shift+click extend the selection from.
  int SelectionAnchor() const;
  void SetSelectionAnchor(int index) { anchor_ = index; }
  // Where a drop would put the dragged entries (an insertion index), -1 when no drag
  // is over the view.
  int DropMarker() const { return drop_marker_; }
  // Whether a drag's data is one of this view's own drags of entries.
  bool IsOwnDrag(const QMimeData* mime) const;
  // Runs a started drag; tests replace it, as their platform has no drag and drop.
  std::function<void(QDrag&)> runDrag;

  QString Hint() const;
  QColor SelectionColor() const { return QColor(2, 127, 186); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;

 private:
  void UpdateScrollRange();
  void DrawCell(class QPainter& painter, int index, QPoint origin);
  void OnThumbnailLoaded(const ThumbKey& key, QSize full_size);
  void StartDrag();
  bool MoveCurrentBy(int key, Qt::KeyboardModifiers modifiers);
  void ShowDropMarker(int index);
  void AutoScroll();
  QPixmap DragPixmap() const;

  ThumbListModel model_;
  ThumbnailLoader* loader_;
  ThumbViewHandlers* handlers_ = nullptr;
  int update_lock_ = 0;
  bool drag_armed_ = false;
  QPoint drag_start_;
  int collapse_to_ = -1;
  int anchor_ = -1;
  int drop_marker_ = -1;
  QPoint drag_pos_;       // the pointer during a drag of our own entries
  QTimer* scroll_timer_;  // keeps scrolling while the pointer rests near an edge
};

}  // namespace velliro
