/*
 * Draws the image list as a scrolled grid of cells and turns input on it into calls to the
 * program's handlers. The view owns its ThumbListModel and a ThumbnailLoader. The model's
 * listChanged() recomputes the scroll range and repaints. Each paint draws the cells in the dirty
 * region, then asks the loader for the missing thumbnails of this screen and the next one. The
 * loader's Loaded records full sizes into the model and repaints. Presses, keys and drops go to
 * the handlers first; the view itself moves the current entry by keys, starts drags past a
 * threshold and scrolls during its own drags.
 */
#include "imagelist/thumb_view.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>

#include "imagelist/entry_slots.h"
#include "imagelist/file_list_mime.h"
#include "imagelist/thumb_marks.h"
#include "imagelist/thumb_view_handlers.h"
#include "imagelist/thumbnail_loader.h"

namespace velliro {

namespace {

// The explicit length means the text need not end in a zero byte, and any zero byte inside it is
// kept.
QString Q(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Pixels from the viewport's top or bottom edge within which a drag of our own entries keeps
// scrolling.
constexpr int kAutoScrollMargin = 24;

// Thumbnails are made for the screen's pixels, so they stay sharp at 150 % and more.
QSize ThumbnailBox() {
  // Clamped to at least 1, and 1 without an application object, so each side is scaled up by the
  // ratio and rounded up, e.g. 1.5 times at 150 %.
  const qreal dpr = std::max<qreal>(1.0, qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0);
  return QSize(qCeil(kThumbWidth * dpr), qCeil(kThumbHeight * dpr));
}

// The size a stored thumbnail stands for on screen: one made larger than the cell for
// a high-density screen counts as fitted into the cell.
QSize LogicalSize(QSize stored) {
  // A thumbnail made at twice the cell size in each direction scales back to exactly the cell;
  // smaller ones count as their own size.
  if (stored.width() <= kThumbWidth && stored.height() <= kThumbHeight) return stored;
  return stored.scaled(QSize(kThumbWidth, kThumbHeight), Qt::KeepAspectRatio);
}

// Names the process and the view, so a drag from another copy of the program (same
// type, other entries) is not taken for a move.
QByteArray DragToken(const void* view) {
  // The process id, a colon, then the view's address in hex; IsOwnDrag compares the payload
  // against exactly this.
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
         QByteArray::number(reinterpret_cast<quintptr>(view), 16);
}

}  // namespace

// The thumbnail box is computed once here, from the device ratio at construction.
TThumbView::TThumbView(QWidget* parent)
    : QAbstractScrollArea(parent),
      loader_(new ThumbnailLoader(ThumbnailBox(), this)),
      scroll_timer_(new QTimer(this)) {
  // 40 ms between steps, about 25 auto-scroll steps a second, each one single step of the bar.
  scroll_timer_->setInterval(40);
  connect(scroll_timer_, &QTimer::timeout, this, &TThumbView::AutoScroll);
  setObjectName(QStringLiteral("ThumbView"));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  // The grid wraps to the viewport width, so only vertical scrolling exists.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tracking makes mouseMoveEvent run with no button down, so the path tooltip follows the
  // pointer.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(pal);
  viewport()->setBackgroundRole(QPalette::Base);
  // A quarter cell per step; AutoScroll moves by this amount.
  verticalScrollBar()->setSingleStep(kThumbHeight / 4);
  connect(loader_, &ThumbnailLoader::Loaded, this, &TThumbView::OnThumbnailLoaded);
  connect(&model_, &ThumbListModel::listChanged, this, &TThumbView::ListChanged);
}

TThumbView::~TThumbView() = default;

// Built anew on each call from the current width and count; nothing keeps a grid between calls.
ThumbGrid TThumbView::Grid() const { return ThumbGrid(viewport()->width(), model_.Count()); }

void TThumbView::ListChanged() {
  UpdateScrollRange();
  Repaint();
}

// Suppressed while an update lock is held; the outermost EndUpdate repaints instead.
void TThumbView::Repaint() {
  if (update_lock_ == 0) viewport()->update();
}

void TThumbView::BeginUpdate() {
  // Only the outermost BeginUpdate turns viewport updates off; inner ones only count.
  if (update_lock_++ == 0) viewport()->setUpdatesEnabled(false);
}

void TThumbView::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the lock never goes below zero.
  if (update_lock_ == 0) return;
  if (--update_lock_ == 0) {
    viewport()->setUpdatesEnabled(true);
    // Recomputes the scroll range and repaints once for everything that changed while locked.
    ListChanged();
  }
}

void TThumbView::Clear() {
  // The thumbnail cache is emptied even if the model's Clear finds the list already empty.
  loader_->Clear();
  model_.Clear();
}

void TThumbView::UpdateScrollRange() {
  const ThumbGrid grid = Grid();
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(viewport()->height());
  // For example, content 1000 high in a 400-high viewport gives 0 to 600; content shorter than the
  // viewport gives 0 to 0.
  bar->setRange(0, std::max(0, grid.ContentHeight() - viewport()->height()));
}

int TThumbView::EntryAt(QPoint pos) const {
  // Viewport to content coordinates: add the scroll offset.
  return Grid().EntryAt(pos + QPoint(0, verticalScrollBar()->value()));
}

int TThumbView::InsertionIndexAt(QPoint pos) const {
  return Grid().InsertionIndexAt(pos + QPoint(0, verticalScrollBar()->value()));
}

QRect TThumbView::CellRectInViewport(int index) const {
  // Content to viewport coordinates: subtract the scroll offset.
  return Grid().CellRect(index).translated(0, -verticalScrollBar()->value());
}

void TThumbView::EnsureVisible(int index) {
  if (!model_.IsValid(index)) return;
  const QRect cell = Grid().CellRect(index);
  QScrollBar* bar = verticalScrollBar();
  // Keeps a margin of kVertBorder around the cell: above the top it scrolls up to cell top minus
  // border.
  if (cell.top() - kVertBorder < bar->value()) {
    bar->setValue(cell.top() - kVertBorder);
  } else if (cell.bottom() + kVertBorder >= bar->value() + viewport()->height()) {
    // QRect::bottom() is inclusive, hence the +1; with bottom 899, border 10 and viewport 400 the
    // value becomes 510.
    bar->setValue(cell.bottom() + kVertBorder + 1 - viewport()->height());
  }
}

QSize TThumbView::StoredThumbnailSize(int index) const {
  if (!model_.IsValid(index)) return {};
  const QImage image = loader_->Picture(model_.KeyOf(index));
  // Given in cell units via LogicalSize, even when stored at screen density.
  return image.isNull() ? QSize() : LogicalSize(image.size());
}

void TThumbView::LoadNow(int index) {
  if (model_.IsValid(index)) loader_->LoadNow(model_.KeyOf(index));
}

void TThumbView::OnThumbnailLoaded(const ThumbKey& key, QSize full_size) {
  // An invalid or empty size records nothing, so the model keeps 0 x 0 and FullPixelSize reads the
  // file itself later.
  if (full_size.isValid() && !full_size.isEmpty()) {
    model_.RecordFullSize(key, PixelSize{full_size.width(), full_size.height()});
  }
  Repaint();
}

// The tooltip last set by mouseMoveEvent: the hovered entry's path, or empty.
QString TThumbView::Hint() const { return viewport()->toolTip(); }

void TThumbView::ArmDrag(QPoint pos, int collapse_to) {
  drag_armed_ = true;
  drag_start_ = pos;
  collapse_to_ = collapse_to;
}

void TThumbView::EndDrag() {
  drag_armed_ = false;
  collapse_to_ = -1;
}

int TThumbView::SelectionAnchor() const {
  // The stored anchor counts only while it still names a selected entry; otherwise the current
  // entry, which may be -1.
  if (model_.IsValid(anchor_) && model_.IsSelected(anchor_)) return anchor_;
  return model_.Current();
}

bool TThumbView::IsOwnDrag(const QMimeData* mime) const {
  return mime != nullptr && mime->data(QString::fromLatin1(kDragMimeType)) == DragToken(this);
}

void TThumbView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  const int scroll = verticalScrollBar()->value();
  const ThumbGrid grid = Grid();
  // The dirty rectangle is moved into content coordinates to find the entries it can touch.
  const auto [first, last] = grid.EntriesBetween(dirty.top() + scroll, dirty.bottom() + scroll);
  for (int i = first; i <= last; ++i) {
    const QRect cell = grid.CellRect(i).translated(0, -scroll);
    // Widened by 2 pixels because the selection frame reaches past the cell on every side.
    if (cell.adjusted(-2, -2, 2, 2).intersects(dirty)) DrawCell(painter, i, cell.topLeft());
  }
  if (drop_marker_ >= 0 && model_.Count() > 0) {
    // A bar in the gap before the entry the drop would stand in front of.
    const bool atEnd = drop_marker_ >= model_.Count();
    // At the end index the bar goes after the last cell's right edge, otherwise before the target
    // cell, in the middle of the gap.
    const QRect cell = CellRectInViewport(atEnd ? model_.Count() - 1 : drop_marker_);
    const int x = atEnd ? cell.right() + 1 + kHorizBorder / 2 : cell.left() - kHorizBorder / 2;
    // Three pixels wide around x, reaching 2 pixels above and below the cell.
    painter.fillRect(QRect(x - 1, cell.top() - 2, 3, cell.height() + 4), SelectionColor());
  }
  // Ask for every visible thumbnail still missing, not only those of this paint's
  // region, since a request replaces the ones before it; then for the next screen, so
  // that scrolling on finds them made.
  QList<ThumbKey> wanted;
  const int screen = viewport()->height();
  // From the scroll offset down two viewport heights: the visible screen and the next one below.
  const auto [top, bottom] = grid.EntriesBetween(scroll, scroll + 2 * screen - 1);
  for (int i = top; i <= bottom; ++i) {
    ThumbKey name = model_.KeyOf(i);
    // Only missing thumbnails are asked for; loading, made or unreadable ones are left alone.
    if (loader_->StateOf(name) == ThumbnailLoader::State::Missing) wanted << std::move(name);
  }
  if (!wanted.isEmpty()) loader_->Request(wanted);
}

void TThumbView::DrawCell(QPainter& painter, int index, QPoint origin) {
  const ListEntry& entry = model_.At(index);
  const QRect cell(origin, QSize(kThumbWidth, kThumbHeight));
  // The white fill erases whatever the cell showed before.
  painter.fillRect(cell, Qt::white);

  if (model_.IsSelected(index)) {
    // A 2-pixel frame around the whole cell, caption strip included.
    const QRect outer(origin - QPoint(1, 1), QSize(kThumbWidth + 3, kThumbHeight + 3));
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 2), SelectionColor());
    painter.fillRect(QRect(outer.left(), outer.bottom() - 1, outer.width(), 2), SelectionColor());
    painter.fillRect(QRect(outer.left(), outer.top(), 2, outer.height()), SelectionColor());
    painter.fillRect(QRect(outer.right() - 1, outer.top(), 2, outer.height()), SelectionColor());
  }

  const QRect caption = CaptionRect().translated(origin);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QString text =
      painter.fontMetrics().elidedText(Q(CaptionOf(entry)), Qt::ElideRight, caption.width());
  painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);

  const ThumbKey name = model_.KeyOf(index);
  const ThumbnailLoader::State state = loader_->StateOf(name);
  // Unreadable gets the crossed page; any other state that is not ready shows the loading dots.
  if (state != ThumbnailLoader::State::Ready) {
    DrawThumbMark(
        painter, PictureArea(QSize()).translated(origin),
        state == ThumbnailLoader::State::Unreadable ? ThumbMark::Unreadable : ThumbMark::Loading);
    return;
  }
  // Turned counter-clockwise before fitting, so a turned picture fits its frame too.
  const int angle = entry.angle;
  QImage image = loader_->Picture(name);
  // The stored angle is counter-clockwise, while QTransform::rotate turns clockwise on screen,
  // hence the minus.
  if (angle != 0) image = image.transformed(QTransform().rotate(-angle));
  const QSize logical = LogicalSize(image.size());
  const QRect area = PictureArea(logical).translated(origin);
  // When PictureArea already has the logical size the picture is drawn unscaled in logical units;
  // otherwise FitInto fits it into the area.
  const QRect picture = area.size() == logical ? area : FitInto(logical, area);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The stored pixels are drawn into a logical rectangle, so a thumbnail made at screen density
  // stays sharp.
  painter.drawImage(picture, image);
}

void TThumbView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The grid depends on width and the range on height, so both change here.
  UpdateScrollRange();
}

void TThumbView::mousePressEvent(QMouseEvent* event) {
  // A collapse target from an earlier press must not survive; the handler sets a new one through
  // ArmDrag.
  collapse_to_ = -1;
  // Focus is taken before the handler runs, so the keys that follow come to this view.
  setFocus(Qt::MouseFocusReason);
  if (handlers_ != nullptr) {
    handlers_->ThumbViewMouseDown(event->button(), event->modifiers(), event->position().toPoint(),
                                  event->globalPosition().toPoint());
  }
  event->accept();
}

void TThumbView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press too.
  mousePressEvent(event);
  if (handlers_ != nullptr && event->button() == Qt::LeftButton) {
    handlers_->ThumbViewDblClick(event->position().toPoint());
  }
}

void TThumbView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int index = EntryAt(pos);
  // Cleared whenever the pointer is over no entry.
  viewport()->setToolTip(index >= 0 ? Q(model_.At(index).path) : QString());
  if (drag_armed_ && (event->buttons() & Qt::LeftButton) &&
      (pos - drag_start_).manhattanLength() >= kDragThreshold) {
    StartDrag();
  }
}

void TThumbView::mouseReleaseEvent(QMouseEvent* event) {
  // A click inside a multiple selection that did not become a drag selects that one.
  const int collapse = drag_armed_ ? collapse_to_ : -1;
  EndDrag();
  // Only when the release lands on the same entry the press armed.
  if (event->button() == Qt::LeftButton && model_.IsValid(collapse) &&
      EntryAt(event->position().toPoint()) == collapse) {
    model_.Select(collapse);
    anchor_ = collapse;
    Repaint();
  }
}

QPixmap TThumbView::DragPixmap() const {
  // The current entry's thumbnail, with the number of entries moved when several.
  const qreal dpr = devicePixelRatioF();
  // Cell size minus the caption strip in device pixels; with the ratio set, painting below is in
  // logical units.
  QPixmap pixmap(QSize(kThumbWidth, kThumbHeight - kCaptionStrip) * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const int current = model_.Current();
  const QImage image = model_.IsValid(current) ? loader_->Picture(model_.KeyOf(current)) : QImage();
  const QRect area(0, 0, kThumbWidth, kThumbHeight - kCaptionStrip);
  p.setOpacity(0.75);
  if (image.isNull()) {
    // A plain placeholder block while the current entry has no thumbnail.
    p.fillRect(area.adjusted(8, 8, -8, -8), QColor(200, 214, 228));
  } else {
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const int angle = model_.At(current).angle;
    // Turned the same way as in DrawCell.
    const QImage turned = angle != 0 ? image.transformed(QTransform().rotate(-angle)) : image;
    p.drawImage(FitInto(turned.size(), area.adjusted(4, 4, -4, -4)), turned);
  }
  p.setOpacity(1.0);
  if (model_.SelectedCount() > 1) {
    const QString count = QString::number(model_.SelectedCount());
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // At least 18 wide and always 18 high with radius 9, so a single digit is a circle and longer
    // counts a pill.
    const int w = std::max(18, p.fontMetrics().horizontalAdvance(count) + 8);
    const QRect badge(area.right() - w, 0, w, 18);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(SelectionColor());
    p.drawRoundedRect(badge, 9, 9);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, count);
  }
  return pixmap;
}

void TThumbView::StartDrag() {
  // Disarmed first, so moves during the drag cannot start a second one.
  drag_armed_ = false;
  collapse_to_ = -1;
  if (model_.SelectedCount() == 0) return;
  auto* drag = new QDrag(this);
  auto* payload = new QMimeData;
  payload->setData(kDragMimeType, DragToken(this));
  drag->setMimeData(payload);
  drag->setPixmap(DragPixmap());
  // The pointer holds the middle of the drag picture.
  drag->setHotSpot(QPoint(kThumbWidth / 2, (kThumbHeight - kCaptionStrip) / 2));
  // runDrag replaces exec and the drag is deleted right after it.
  if (runDrag) {
    runDrag(*drag);
    delete drag;
  } else {
    drag->exec(Qt::MoveAction);
  }
  // The marker and the timer are reset however the drag ended.
  EndDrag();
  ShowDropMarker(-1);
  scroll_timer_->stop();
}

void TThumbView::ShowDropMarker(int index) {
  // The same index repaints nothing.
  if (index == drop_marker_) return;
  drop_marker_ = index;
  viewport()->update();
}

void TThumbView::AutoScroll() {
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  // setValue clamps to the range, so at either end the value stays the same.
  if (drag_pos_.y() < kAutoScrollMargin) bar->setValue(before - bar->singleStep());
  if (drag_pos_.y() > viewport()->height() - kAutoScrollMargin) {
    bar->setValue(before + bar->singleStep());
  }
  // No movement, such as at the top or bottom of the list, ends the auto-scroll.
  if (bar->value() == before) {
    scroll_timer_->stop();
    return;
  }
  // The pointer stands still while the grid moves under it.
  const bool over = handlers_ != nullptr && handlers_->ThumbViewDragOver(drag_pos_);
  ShowDropMarker(over ? InsertionIndexAt(drag_pos_) : -1);
}

bool TThumbView::MoveCurrentBy(int key, Qt::KeyboardModifiers modifiers) {
  const int count = model_.Count();
  // False sends the key on to the base class; true means it was used, even when nothing moved.
  if (count == 0) return false;
  const int columns = Grid().Columns();
  const int from = model_.Current();
  int to = from;
  switch (key) {
    case Qt::Key_Left:
      // Left and Right go by index, so they wrap from the end of one row to the start of the next.
      to = from - 1;
      break;
    case Qt::Key_Right:
      to = from + 1;
      break;
    case Qt::Key_Up:
      to = from - columns;
      break;
    case Qt::Key_Down:
      to = from + columns;
      break;
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      to = count - 1;
      break;
    default:
      return false;
  }
  // With no current entry every navigation key goes to the first entry.
  if (from < 0) to = 0;
  // A move off either end, e.g. Up in the first row, does nothing but still counts as used.
  if (to < 0 || to >= count) return true;
  if (modifiers & Qt::ShiftModifier) {
    // Everything between the anchor and the new entry, which becomes current.
    const int anchor = SelectionAnchor() >= 0 ? SelectionAnchor() : to;
    model_.BeginSelectionBatch();
    // With anchor 7 and target 3, entries 4 to 7 come first and 3 last, so EndSelectionBatch makes
    // 3 current.
    for (int j = std::min(anchor, to); j <= std::max(anchor, to); ++j) {
      if (j != to) model_.Select(j);
    }
    model_.Select(to);
    model_.EndSelectionBatch();
    // The anchor stays put, so further Shift moves grow or shrink the range from the same end.
    anchor_ = anchor;
  } else {
    model_.Select(to);
    // A plain move selects the target alone and makes it the new anchor.
    anchor_ = to;
  }
  EnsureVisible(to);
  Repaint();
  return true;
}

void TThumbView::keyPressEvent(QKeyEvent* event) {
  // The handler sees every key first, even those the view then uses itself.
  if (handlers_ != nullptr) handlers_->ThumbViewKeyDown(event->key(), event->modifiers());
  if (event->key() == Qt::Key_Menu) {
    event->accept();  // the handler opened the menu; no second one from a context event
    return;
  }
  if (!MoveCurrentBy(event->key(), event->modifiers())) QAbstractScrollArea::keyPressEvent(event);
}

void TThumbView::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat releases are skipped, so the handler gets one key-up when the key is finally let
  // go.
  if (handlers_ != nullptr && !event->isAutoRepeat()) {
    handlers_->ThumbViewKeyUp(event->key(), event->modifiers());
  }
  event->accept();
}

void TThumbView::dragEnterEvent(QDragEnterEvent* event) {
  if (IsOwnDrag(event->mimeData())) {
    // Always taken: a drag starts over its own selection, where no drop is possible,
    // and a refused enter would get no further moves until the pointer leaves.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    dragMoveEvent(event);
    // dragMoveEvent may refuse the spot under the pointer; the enter is accepted again regardless.
    if (!event->isAccepted()) event->accept();
  } else if (!FilesOfMimeData(event->mimeData()).isEmpty()) {
    dragMoveEvent(event);
  } else {
    event->ignore();
  }
}

void TThumbView::dragLeaveEvent(QDragLeaveEvent* event) {
  ShowDropMarker(-1);
  scroll_timer_->stop();
  QAbstractScrollArea::dragLeaveEvent(event);
}

void TThumbView::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (IsOwnDrag(event->mimeData())) {
    // Scroll while the pointer is near an edge, so a block can travel the whole list.
    drag_pos_ = pos;
    // The first step runs at once rather than after 40 ms; an active timer is left alone so the
    // pace stays steady.
    if (pos.y() < kAutoScrollMargin || pos.y() > viewport()->height() - kAutoScrollMargin) {
      if (!scroll_timer_->isActive()) {
        AutoScroll();
        scroll_timer_->start();
      }
    } else {
      scroll_timer_->stop();
    }
    if (handlers_ != nullptr && handlers_->ThumbViewDragOver(pos)) {
      ShowDropMarker(InsertionIndexAt(pos));
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      ShowDropMarker(-1);
      event->ignore();
    }
    return;
  }
  // While hovering a move-only offer must look acceptable, or no drop would come.
  const Qt::DropAction action = FileDropAction(event->possibleActions());
  // When FileDropAction gives IgnoreAction the proposed action is shown instead, and the event is
  // accepted either way.
  event->setDropAction(action == Qt::IgnoreAction ? event->proposedAction() : action);
  event->accept();
}

void TThumbView::dropEvent(QDropEvent* event) {
  const QPoint pos = event->position().toPoint();
  ShowDropMarker(-1);
  scroll_timer_->stop();
  if (IsOwnDrag(event->mimeData())) {
    // The handler performs the move at the drop position.
    if (handlers_ != nullptr) handlers_->ThumbViewDragDrop(pos);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return;
  }
  const QStringList files = FilesOfMimeData(event->mimeData());
  event->setDropAction(FileDropAction(event->possibleActions()));
  event->accept();
  // Added after the drop has finished, so the file manager is not kept waiting.
  if (handlers_ != nullptr) {
    // Queued, so the handler runs after dropEvent has returned; the check is repeated because the
    // handlers may be unset by then.
    QMetaObject::invokeMethod(
        this,
        [this, files] {
          if (handlers_ != nullptr) handlers_->ThumbViewFilesDropped(files);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace velliro
