/*
 * Talks to the window manager over Qt's own xcb connection, by writing window properties and
 * listening for changes to them. watchFrame() registers a window; a native event filter then spots
 * its map and extents events and queues a report, which reads the frame and emits frameKnown.
 * Without X11 an ordinary event filter on each watched window does the spotting, and Qt's frame
 * margins are reported.
 */
#include "platform/X11WindowManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>

#include <algorithm>
#include <cstdlib>

#ifdef VUNDEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace vundel {

namespace {

#ifdef VUNDEL_HAVE_XCB
// Null without a QGuiApplication or when Qt runs on another platform than X11. The connection
// belongs to Qt and must not be closed here.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's reply, so each call costs a round trip. The 0 lets the server create a
// name it does not know yet; XCB_ATOM_NONE therefore means that the request failed.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}
#endif

} // namespace

X11WindowManager::X11WindowManager(QObject* parent) : WindowManager(parent) {
#ifdef VUNDEL_HAVE_XCB
    if (xcb_connection_t* c = connection()) {
        m_x11 = true;
        // Kept for the object's life, since the event filter compares it with every property
        // change and should not ask the server each time.
        m_extentsAtom = atom(c, "_NET_FRAME_EXTENTS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
#endif
}

X11WindowManager::~X11WindowManager() {
    // The application object may already be gone at shutdown.
    if (m_x11 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Qt has no flag for "on every workspace". Before the window is mapped the window manager
// reads _NET_WM_DESKTOP (all desktops) and _NET_WM_STATE (sticky; Qt merges its own states
// into what it finds there). A withdrawn window loses its state, so this runs on every show.
void X11WindowManager::showOnEveryWorkspace(QWindow* window) {
#ifdef VUNDEL_HAVE_XCB
    xcb_connection_t* c = m_x11 ? connection() : nullptr;
    // The handle is checked first because winId() would create the native window as a side effect.
    if (!c || !window || !window->handle())
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t sticky = atom(c, "_NET_WM_STATE_STICKY");
    if (desktop == XCB_ATOM_NONE || state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE)
        return;
    const uint32_t all = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    // Without a window manager nothing withdraws the state: add it only once.
    bool has = false;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes are 3 atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        has = std::find(atoms, atoms + count, sticky) != atoms + count;
        std::free(reply);
    }
    // Appending keeps the states that are already in the property.
    if (!has)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &sticky);
    // xcb buffers requests, so they are flushed here instead of waiting for later traffic.
    xcb_flush(c);
#else
    Q_UNUSED(window);
#endif
}

void X11WindowManager::watchFrame(QWindow* window) {
    if (!window)
        return;
    if (!m_watched.contains(window)) {
        // Drops the entries of destroyed windows, whose guards have turned null, so the list does
        // not grow with them.
        m_watched.removeAll(nullptr);
        m_watched.append(window);
        if (!m_x11)
            window->installEventFilter(this);
    }
#ifdef VUNDEL_HAVE_XCB
    xcb_connection_t* c = m_x11 ? connection() : nullptr;
    // Without a native window nothing can be requested yet, but the window is already registered
    // and its map event will still trigger a report.
    if (!c || !window->handle())
        return;
    // A manager that knows the request sets the extents before the window is mapped, so the
    // first placement is already the right one.
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = request;
    // The request goes to the root window, where the manager listens. Nothing waits here: the
    // answer arrives as a property change in nativeEventFilter().
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
#endif
}

std::optional<QMargins> X11WindowManager::readFrameExtents(QWindow* window) const {
#ifdef VUNDEL_HAVE_XCB
    xcb_connection_t* c = m_x11 ? connection() : nullptr;
    if (!c || !window || !window->handle() || m_extentsAtom == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        c, 0, xcb_window_t(window->winId()), m_extentsAtom, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QMargins> extents;
    // A missing property has format 0 and fails this check, as does one with fewer than four
    // values.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= int(4 * sizeof(uint32_t))) {
        // Left, right, top, bottom, in device pixels.
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1;
        const auto side = [ratio](uint32_t px) { return qRound(qreal(px) / ratio); };
        // QMargins takes left, top, right, bottom, hence the swapped middle indexes. At ratio 2,
        // the values 8, 8, 60, 8 become left 4, top 30, right 4, bottom 4.
        extents = QMargins(side(v[0]), side(v[2]), side(v[1]), side(v[3]));
    }
    std::free(reply);
    return extents;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

QWindow* X11WindowManager::watchedWindow(quint32 id) const {
    for (const QPointer<QWindow>& w : m_watched) {
        if (w && w->handle() && quint32(w->winId()) == id)
            return w;
    }
    return nullptr;
}

void X11WindowManager::report(QWindow* window) {
    // Later, outside the platform's event handling, which the answer may move the window in.
    QPointer<QWindow> guarded(window);
    // The extents are read when the queued call runs, not when the event came, so the report
    // carries the frame as it is then. The guard covers a window destroyed in between.
    QMetaObject::invokeMethod(
        this,
        [this, guarded] {
            if (!guarded)
                return;
            const QMargins extents =
                m_x11 ? readFrameExtents(guarded).value_or(QMargins()) : guarded->frameMargins();
            emit frameKnown(guarded, extents);
        },
        Qt::QueuedConnection);
}

bool X11WindowManager::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef VUNDEL_HAVE_XCB
    if (m_watched.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; clearing it makes 147 count as 19, a map
    // event.
    switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY: {
        // Mapped: whatever frame it has now is the one to place (none without a manager).
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (QWindow* w = watchedWindow(map->window))
            report(w);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Removing the property also arrives here; the read then finds nothing and the frame is
        // reported as 0.
        if (change->atom == m_extentsAtom) {
            if (QWindow* w = watchedWindow(change->window))
                report(w);
        }
        break;
    }
    default:
        break;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // False in every case, so Qt still handles the events seen here.
    return false;
}

bool X11WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* window = qobject_cast<QWindow*>(watched);
        // An expose event also comes when a window is hidden, and that one is not reported.
        if (window && window->isExposed())
            report(window);
    }
    return WindowManager::eventFilter(watched, event);
}

} // namespace vundel
