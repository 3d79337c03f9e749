#include "imagelist/thumb_view.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "imagelist/entry_slots.h"
#include "imagelist/file_list_mime.h"
#include "imagelist/thumb_marks.h"
#include "imagelist/thumb_view_handlers.h"
#include "imagelist/thumbnail_loader.h"

namespace velliro {

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

constexpr int kAutoScrollMargin = 16;

}  // namespace

TThumbView::TThumbView(QWidget* parent)
    : QAbstractScrollArea(parent),
      loader_(new ThumbnailLoader(QSize(kThumbWidth, kThumbHeight), this)) {
  setObjectName(QStringLiteral("ThumbView"));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(pal);
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(kThumbHeight / 4);
  connect(loader_, &ThumbnailLoader::Loaded, this, &TThumbView::OnThumbnailLoaded);
}

TThumbView::~TThumbView() = default;

ThumbGrid TThumbView::Grid() const { return ThumbGrid(viewport()->width(), model_.Count()); }

void TThumbView::ListChanged() {
  UpdateScrollRange();
  Repaint();
}

void TThumbView::Repaint() {
  if (update_lock_ == 0) viewport()->update();
}

void TThumbView::BeginUpdate() {
  if (update_lock_++ == 0) viewport()->setUpdatesEnabled(false);
}

void TThumbView::EndUpdate() {
  if (update_lock_ == 0) return;
  if (--update_lock_ == 0) {
    viewport()->setUpdatesEnabled(true);
    ListChanged();
  }
}

void TThumbView::Clear() {
  model_.Clear();
  loader_->Clear();
  ListChanged();
}

void TThumbView::UpdateScrollRange() {
  const ThumbGrid grid = Grid();
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(viewport()->height());
  bar->setRange(0, std::max(0, grid.ContentHeight() - viewport()->height()));
}

int TThumbView::EntryAt(QPoint pos) const {
  return Grid().EntryAt(pos + QPoint(0, verticalScrollBar()->value()));
}

int TThumbView::InsertionIndexAt(QPoint pos) const {
  return Grid().InsertionIndexAt(pos + QPoint(0, verticalScrollBar()->value()));
}

QRect TThumbView::CellRectInViewport(int index) const {
  return Grid().CellRect(index).translated(0, -verticalScrollBar()->value());
}

void TThumbView::EnsureVisible(int index) {
  if (!model_.IsValid(index)) return;
  const QRect cell = Grid().CellRect(index);
  QScrollBar* bar = verticalScrollBar();
  if (cell.top() - kVertBorder < bar->value()) {
    bar->setValue(cell.top() - kVertBorder);
  } else if (cell.bottom() + kVertBorder >= bar->value() + viewport()->height()) {
    bar->setValue(cell.bottom() + kVertBorder + 1 - viewport()->height());
  }
}

QSize TThumbView::StoredThumbnailSize(int index) const {
  if (!model_.IsValid(index)) return {};
  const QImage image = loader_->Picture(Q(model_.At(index).load_name));
  return image.isNull() ? QSize() : image.size();
}

void TThumbView::LoadNow(int index) {
  if (model_.IsValid(index)) loader_->LoadNow(Q(model_.At(index).load_name));
}

void TThumbView::OnThumbnailLoaded(const QString& load_name, QSize full_size) {
  if (full_size.isValid() && !full_size.isEmpty()) {
    const QByteArray utf8 = load_name.toUtf8();
    model_.RecordFullSize(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                          PixelSize{full_size.width(), full_size.height()});
  }
  Repaint();
}

QString TThumbView::Hint() const { return viewport()->toolTip(); }

void TThumbView::ArmDrag(QPoint pos) {
  drag_armed_ = true;
  drag_start_ = pos;
}

void TThumbView::EndDrag() { drag_armed_ = false; }

void TThumbView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  const int scroll = verticalScrollBar()->value();
  const ThumbGrid grid = Grid();
  const auto [first, last] = grid.EntriesBetween(dirty.top() + scroll, dirty.bottom() + scroll);
  for (int i = first; i <= last; ++i) {
    const QRect cell = grid.CellRect(i).translated(0, -scroll);
    if (cell.adjusted(-2, -2, 2, 2).intersects(dirty)) DrawCell(painter, i, cell.topLeft());
  }
  // Ask for every visible thumbnail still missing, not only those of this paint's
  // region, since a request replaces the ones before it; then for the next screen, so
  // that scrolling on finds them made.
  QStringList wanted;
  const int screen = viewport()->height();
  const auto [top, bottom] = grid.EntriesBetween(scroll, scroll + 2 * screen - 1);
  for (int i = top; i <= bottom; ++i) {
    const QString name = Q(model_.At(i).load_name);
    if (loader_->StateOf(name) == ThumbnailLoader::State::Missing) wanted << name;
  }
  if (!wanted.isEmpty()) loader_->Request(wanted);
}

void TThumbView::DrawCell(QPainter& painter, int index, QPoint origin) {
  const ThumbEntry& entry = model_.At(index);
  const QRect cell(origin, QSize(kThumbWidth, kThumbHeight));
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
  const QString text = painter.fontMetrics().elidedText(Q(CaptionOf(entry.bottom, entry.tag)),
                                                        Qt::ElideRight, caption.width());
  painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);

  const QString name = Q(entry.load_name);
  const ThumbnailLoader::State state = loader_->StateOf(name);
  if (state != ThumbnailLoader::State::Ready) {
    DrawThumbMark(painter, PictureArea(QSize()).translated(origin),
                  state == ThumbnailLoader::State::Unreadable ? ThumbMark::Unreadable
                                                              : ThumbMark::Loading);
    return;
  }
  const QImage image = loader_->Picture(name);
  const QRect area = PictureArea(image.size()).translated(origin);
  const QRect picture = area.size() == image.size() ? area : FitInto(image.size(), area);
  const int angle = entry.tag % 1000;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (angle == 0) {
    painter.drawImage(picture, image);
    return;
  }
  // Turned counter-clockwise about the centre of the square around the picture.
  const QRectF square = TurnSquare(picture);
  painter.save();
  painter.translate(square.center());
  painter.rotate(-angle);
  painter.translate(-square.center());
  painter.drawImage(picture, image);
  painter.restore();
}

void TThumbView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void TThumbView::mousePressEvent(QMouseEvent* event) {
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
  if (handlers_ != nullptr && event->button() == Qt::LeftButton) handlers_->ThumbViewDblClick();
}

void TThumbView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int index = EntryAt(pos);
  viewport()->setToolTip(index >= 0 ? Q(model_.At(index).info) : QString());
  if (drag_armed_ && (event->buttons() & Qt::LeftButton) &&
      (pos - drag_start_).manhattanLength() >= kDragThreshold) {
    StartDrag();
  }
}

void TThumbView::mouseReleaseEvent(QMouseEvent*) { EndDrag(); }

void TThumbView::StartDrag() {
  drag_armed_ = false;
  if (model_.SelectedCount() == 0) return;
  auto* drag = new QDrag(this);
  auto* payload = new QMimeData;
  payload->setData(kDragMimeType, QByteArray());
  drag->setMimeData(payload);
  drag->exec(Qt::MoveAction);
  EndDrag();
}

bool TThumbView::MoveCurrentBy(int key) {
  const int count = model_.Count();
  if (count == 0) return false;
  const int columns = Grid().Columns();
  const int from = model_.Current();
  int to = from;
  switch (key) {
    case Qt::Key_Left: to = from - 1; break;
    case Qt::Key_Right: to = from + 1; break;
    case Qt::Key_Up: to = from - columns; break;
    case Qt::Key_Down: to = from + columns; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count - 1; break;
    default: return false;
  }
  if (from < 0) to = 0;
  if (to < 0 || to >= count) return true;
  model_.Select(to);
  EnsureVisible(to);
  Repaint();
  return true;
}

void TThumbView::keyPressEvent(QKeyEvent* event) {
  if (handlers_ != nullptr) handlers_->ThumbViewKeyDown(event->key(), event->modifiers());
  if (!MoveCurrentBy(event->key())) QAbstractScrollArea::keyPressEvent(event);
}

void TThumbView::keyReleaseEvent(QKeyEvent* event) {
  if (handlers_ != nullptr && !event->isAutoRepeat()) {
    handlers_->ThumbViewKeyUp(event->key(), event->modifiers());
  }
  event->accept();
}

void TThumbView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == this || !FilesOfMimeData(event->mimeData()).isEmpty()) {
    dragMoveEvent(event);
  } else {
    event->ignore();
  }
}

void TThumbView::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->source() == this) {
    // Scroll when the pointer nears an edge, so a block can travel the whole list.
    QScrollBar* bar = verticalScrollBar();
    if (pos.y() < kAutoScrollMargin) bar->setValue(bar->value() - bar->singleStep());
    if (pos.y() > viewport()->height() - kAutoScrollMargin) bar->setValue(bar->value() + bar->singleStep());
    if (handlers_ != nullptr && handlers_->ThumbViewDragOver(pos)) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
    return;
  }
  // While hovering a move-only offer must look acceptable, or no drop would come.
  const Qt::DropAction action = FileDropAction(event->possibleActions());
  event->setDropAction(action == Qt::IgnoreAction ? event->proposedAction() : action);
  event->accept();
}

void TThumbView::dropEvent(QDropEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->source() == this) {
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
    QMetaObject::invokeMethod(this, [this, files] {
      if (handlers_ != nullptr) handlers_->ThumbViewFilesDropped(files);
    }, Qt::QueuedConnection);
  }
}

}  // namespace velliro
