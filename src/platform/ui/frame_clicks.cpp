/*
 * Reports clicks on a frame drawn by the window manager, which on X11 show up only as the
 * WM_TAKE_FOCUS client message sent to the window. WatchFrameClicks acts only on the xcb platform:
 * it takes Qt's xcb connection and creates a TFrameClicks owned by the window. That object
 * installs itself as an application-wide native event filter. It matches each client message
 * against the two atoms it interned at construction and against the window's native id, and calls
 * the callback later from the event loop. Without xcb support the function does nothing.
 */
#include "platform/ui/frame_clicks.h"

#include <QObject>
#include <QWidget>
#include <utility>

#ifdef QM_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {
// Interns NAME with only_if_exists set to 0, so the atom is created when it is missing. A failed
// reply yields XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// Lives as a child of the window it watches; removes itself from the application with it.
class TFrameClicks : public QObject, public QAbstractNativeEventFilter {
 public:
  TFrameClicks(QWidget& window, xcb_connection_t* connection, std::function<void()> clicked)
      : QObject(&window),
        window_(&window),
        protocols_(Atom(connection, "WM_PROTOCOLS")),
        takeFocus_(Atom(connection, "WM_TAKE_FOCUS")),
        clicked_(std::move(clicked)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~TFrameClicks() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !window_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client, as the window manager's client messages
    // are. It is masked off before the type is compared.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != takeFocus_ ||
        client->window != static_cast<xcb_window_t>(window_->internalWinId()))
      return false;
    // After Qt has handled the message (it gives the window the keys).
    QTimer::singleShot(0, this, [this] { clicked_(); });
    return false;
  }

 private:
  QPointer<QWidget> window_;
  xcb_atom_t protocols_, takeFocus_;
  std::function<void()> clicked_;
};
}  // namespace

void WatchFrameClicks(QWidget& window, std::function<void()> clicked) {
  auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                  ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                  : nullptr;
  if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
    new TFrameClicks(window, connection, std::move(clicked));
}
#else
void WatchFrameClicks(QWidget&, std::function<void()>) {}
#endif
