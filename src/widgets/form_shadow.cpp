/*
 * Draws a soft glow around a frameless window using a separate translucent tool window, kSpread
 * pixels larger on each side, that follows the form. Attach installs an event filter on the form,
 * and each move, resize, show, hide or state change runs Follow. Follow hides the glow unless it
 * is switched on and the form is visible and not minimised, maximised or full screen. Otherwise it
 * rebuilds the image when the form's size or mask has changed, then moves the glow.
 * WindowSystemShowsIt reports whether such a translucent window will look right: not on Wayland,
 * and on X11 only with a compositing manager.
 */
#include "widgets/form_shadow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <vector>

#if defined(__linux__) && __has_include(<xcb/xcb.h>)
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <cstdlib>
// Set only on Linux builds that have the xcb headers; without it, an xcb platform reports no
// shadow.
#define VELLIRO_ASK_XCB 1
#endif

namespace velliro {

namespace {

#ifdef VELLIRO_ASK_XCB
// An X11 compositing manager owns the selection _NET_WM_CM_S<screen>. libxcb is asked
// through the copy Qt's platform plugin has loaded, so nothing links against it.
bool X11IsComposited() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Not an X11 session, or no connection, counts as uncomposited.
  if (x11 == nullptr || x11->connection() == nullptr) return false;
  // RTLD_NOLOAD succeeds only if the library is already in the process, so nothing new is loaded.
  void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (lib == nullptr) return false;
  const auto internAtom =
      reinterpret_cast<decltype(&xcb_intern_atom)>(dlsym(lib, "xcb_intern_atom"));
  const auto internAtomReply =
      reinterpret_cast<decltype(&xcb_intern_atom_reply)>(dlsym(lib, "xcb_intern_atom_reply"));
  const auto getOwner =
      reinterpret_cast<decltype(&xcb_get_selection_owner)>(dlsym(lib, "xcb_get_selection_owner"));
  const auto getOwnerReply = reinterpret_cast<decltype(&xcb_get_selection_owner_reply)>(
      dlsym(lib, "xcb_get_selection_owner_reply"));
  bool composited = false;
  // If any symbol is missing, composited stays false.
  if (internAtom && internAtomReply && getOwner && getOwnerReply) {
    xcb_connection_t* c = x11->connection();
    static const char kName[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        internAtomReply(c, internAtom(c, 0, sizeof kName - 1, kName), nullptr);
    if (atom != nullptr) {
      xcb_get_selection_owner_reply_t* owner = getOwnerReply(c, getOwner(c, atom->atom), nullptr);
      // Any owner other than XCB_NONE means a compositing manager holds the selection.
      composited = owner != nullptr && owner->owner != XCB_NONE;
      // libxcb allocates replies with malloc and the caller frees them.
      std::free(owner);
      std::free(atom);
    }
  }
  // Drops only the reference this dlopen took; the platform plugin keeps its own.
  dlclose(lib);
  return composited;
}
#endif

}  // namespace

bool TFormShadow::WindowSystemShowsIt() {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland"))) return false;
  if (platform == QLatin1String("xcb")) {
#ifdef VELLIRO_ASK_XCB
    return X11IsComposited();
#else
    return false;
#endif
  }
  // Any other platform counts as able to show the glow.
  return true;
}

TFormShadow::TFormShadow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
  setObjectName(QStringLiteral("FormShadow"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

TFormShadow::~TFormShadow() { Detach(); }

void TFormShadow::Attach(QWidget* form) {
  // Any previous form is released first, so only one filter is installed at a time.
  Detach();
  form_ = form;
  if (form_ != nullptr) {
    form_->installEventFilter(this);
    Follow();
  }
}

void TFormShadow::Detach() {
  if (form_ != nullptr) form_->removeEventFilter(this);
  form_ = nullptr;
}

void TFormShadow::SetColor(const QColor& color) {
  color_ = color;
  // Cleared so that Follow's check rebuilds the image.
  image_ = QImage();  // drawn again with the new colour
  Follow();
}

void TFormShadow::SetShadowVisible(bool visible) {
  visibleFlag_ = visible;
  Follow();
}

bool TFormShadow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowStateChange:
        Follow();
        break;
      default:
        break;
    }
  }
  // Returns the base result, so the form still gets every event it is sent.
  return QWidget::eventFilter(watched, event);
}

void TFormShadow::Follow() {
  if (form_ == nullptr) {
    hide();
    return;
  }
  const QRect frame = form_->geometry();
  // True only when none of the three states is set.
  const bool normal = (form_->windowState() &
                       (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
  if (!(visibleFlag_ && normal && form_->isVisible())) {
    hide();
    return;
  }
  const QRegion shape = form_->mask();
  // Rebuilt only after SetColor or when the form's size or mask has changed.
  if (image_.isNull() || imageFormSize_ != frame.size() || imageShape_ != shape) {
    image_ = MakeShadowImage(shape, frame.size(), color_);
    imageFormSize_ = frame.size();
    imageShape_ = shape;
    update();
  }
  // Copies the form's opacity, so a fading form fades its glow with it.
  setWindowOpacity(form_->windowOpacity());
  // kSpread pixels bigger on each side, with the form in the middle.
  setGeometry(frame.adjusted(-kSpread, -kSpread, kSpread, kSpread));
  if (!isVisible()) {
    show();
    // Done only when the glow first appears, since that is when it may come up in front of the
    // form.
    form_->raise();  // keep the glow behind its form
  }
}

void TFormShadow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source mode replaces pixels, alpha included, instead of blending them onto what was there.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, image_);
}

QImage TFormShadow::MakeShadowImage(const QRegion& shape, QSize formSize, const QColor& color) {
  const int w = formSize.width() + 2 * kSpread;
  const int h = formSize.height() + 2 * kSpread;
  // An empty form gives a null image, which paintEvent draws as nothing.
  if (formSize.isEmpty()) return {};
  // Without a mask, the whole form rectangle counts as its shape.
  const QRegion form = shape.isEmpty() ? QRegion(0, 0, formSize.width(), formSize.height()) : shape;

  const QRegion hole = form.translated(kSpread, kSpread);
  // A grey mask, 255 inside the form and 0 around it, which the passes below blur.
  QImage white(w, h, QImage::Format_Grayscale8);
  white.fill(0);
  {
    QPainter p(&white);
    p.setClipRegion(hole);
    p.fillRect(white.rect(), Qt::white);
  }
  std::vector<int> cur(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uchar* row = white.constScanLine(y);
    std::copy(row, row + w, cur.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  std::vector<int> next(cur.size());
  auto at = [&cur, w, h](int x, int y) {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return cur[static_cast<std::size_t>(y) * w + x];
  };
  // Three passes average four diagonal neighbours at distances 1, 2 and 3, spreading the edge by
  // up to 6 pixels on each axis. Reads outside the image repeat the nearest edge pixel.
  for (int k = 1; k <= 3; ++k) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        next[static_cast<std::size_t>(y) * w + x] =
            (at(x - k, y - k) + at(x + k, y - k) + at(x - k, y + k) + at(x + k, y + k)) / 4;
      }
    }
    // The result becomes the input of the next, wider pass.
    cur.swap(next);
  }

  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int a = cur[static_cast<std::size_t>(y) * w + x];
      // Premultiplied, so each channel is scaled by alpha: red 200 at alpha 127 gives 200 x 127 /
      // 255 = 99.
      row[x] = qRgba(color.red() * a / 255, color.green() * a / 255, color.blue() * a / 255, a);
    }
  }
  // Nothing is drawn under the form itself.
  QPainter p(&out);
  p.setClipRegion(hole);
  // Clear writes fully transparent pixels, whatever was there before.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillRect(out.rect(), Qt::transparent);
  p.end();
  return out;
}

}  // namespace velliro
