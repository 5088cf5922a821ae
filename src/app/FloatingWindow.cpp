#include "app/FloatingWindow.h"

#include "api/AuthModel.h"
#include "app/FocusThread.h"
#include "live/LiveStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>

#ifdef VUNDEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace vundel {

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 560;

#ifdef VUNDEL_HAVE_XCB
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}
#endif

// Qt has no flag for "on every workspace". Before the window is mapped the window manager
// reads _NET_WM_DESKTOP (all desktops) and _NET_WM_STATE (sticky; Qt merges its own states
// into what it finds there). A withdrawn window loses its state, so this runs on every show.
void askForEveryWorkspace(QWidget* window) {
#ifdef VUNDEL_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window->windowHandle())
        return;
    xcb_connection_t* c = x11->connection();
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
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        has = std::find(atoms, atoms + count, sticky) != atoms + count;
        free(reply);
    }
    if (!has)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &sticky);
    xcb_flush(c);
#else
    Q_UNUSED(window);
#endif
}

} // namespace

FloatingPanel::FloatingPanel(LiveStore* live, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Requests"));
    setObjectName(QStringLiteral("floatingPanel"));
    // Shown over whatever is in front without taking its focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setMinimumSize(280, 320);
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FocusThread(live, this));
}

void FloatingPanel::showEvent(QShowEvent* event) {
    // Sent after the native window exists and before it is mapped.
    askForEveryWorkspace(this);
    QWidget::showEvent(event);
}

void FloatingPanel::closeEvent(QCloseEvent* event) {
    emit closing();
    // Only hidden: the same panel opens again later.
    event->accept();
}

void FloatingPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible())
        emit frameChanged();
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible())
        emit frameChanged();
}

FloatingWindow::FloatingWindow(QString settingsFile, QObject* parent)
    : QObject(parent), m_settingsFile(std::move(settingsFile)) {}

FloatingWindow::~FloatingWindow() {
    delete m_panel.data();
}

void FloatingWindow::follow(LiveStore* live, AuthModel* auth) {
    m_live = live;
    m_auth = auth;
    if (m_following || !live || !auth)
        return;
    m_following = true;
    // Every value the rule reads; several changes in one turn lead to one sync
    // after they are all in place.
    connect(auth, &AuthModel::stateChanged, this, &FloatingWindow::scheduleSync);
    connect(auth, &AuthModel::performerChanged, this, &FloatingWindow::scheduleSync);
    connect(live, &LiveStore::sessionsChanged, this, &FloatingWindow::scheduleSync);
    // Only the session's state decides; a frame that adds or replaces a feed record leaves it.
    connect(live->console(), &ConsoleSocket::snapshotEdited, this,
            [this](const SnapshotChange& change) {
                if (change.kind == SnapshotChange::Kind::whole ||
                    change.kind == SnapshotChange::Kind::other)
                    scheduleSync();
            });
    sync();
}

void FloatingWindow::scheduleSync() {
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_syncQueued = false;
        sync();
    });
}

std::optional<QString> FloatingWindow::currentSessionId() const {
    if (!m_live || !m_auth)
        return std::nullopt;
    if (m_auth->state().kind() != AuthModel::State::Kind::ready)
        return std::nullopt;
    if (!m_live->goLiveAllowed().value_or(true))
        return std::nullopt;
    const std::optional<Session> live = m_live->liveSession();
    if (!live)
        return std::nullopt;
    // The console may know the session is over before the list does.
    if (const auto& snapshot = m_live->console()->snapshot()) {
        if (snapshot->session.id == live->id &&
            (snapshot->session.state == SessionState::ended ||
             snapshot->session.state == SessionState::cancelled))
            return std::nullopt;
    }
    return live->id;
}

void FloatingWindow::sync() {
    const std::optional<QString> current = currentSessionId();
    if (current) {
        if (m_dismissed == current)
            return;
        if (!isPanelVisible())
            show();
        return;
    }
    m_dismissed.reset();
    if (isPanelVisible()) {
        m_closingBySession = true;
        m_panel->close();
        m_closingBySession = false;
    }
}

void FloatingWindow::show() {
    if (!m_live)
        return;
    bool placeByDefault = false;
    if (!m_panel) {
        m_panel = new FloatingPanel(m_live);
        connect(m_panel, &FloatingPanel::closing, this, &FloatingWindow::panelClosing);
        connect(m_panel, &FloatingPanel::frameChanged, this, &FloatingWindow::saveFrame);
        placeByDefault = !restoreFrame();
    }
    m_panel->show();
    m_panel->raise();
    // Once shown, so the frame that is placed includes the window's decoration; the window
    // manager adds that decoration a moment later, so the place is kept until it has.
    if (placeByDefault) {
        placeAtTopRight();
        m_settling = true;
        QTimer::singleShot(kSettleMs, this, [this] { m_settling = false; });
    }
}

void FloatingWindow::showFromMenu() {
    m_dismissed.reset();
    if (!currentSessionId() || !m_live)
        return;
    show();
}

void FloatingWindow::panelClosing() {
    if (m_closingBySession)
        return;
    // The user closed it: it stays closed for this session.
    m_dismissed = currentSessionId();
}

std::unique_ptr<QSettings> FloatingWindow::settings() const {
    return m_settingsFile.isEmpty()
               ? std::make_unique<QSettings>()
               : std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
}

bool FloatingWindow::restoreFrame() {
    const QByteArray saved = settings()->value(QLatin1String(kFrameKey)).toByteArray();
    m_placing = true;
    const bool restored = !saved.isEmpty() && m_panel->restoreGeometry(saved);
    m_placing = false;
    return restored;
}

void FloatingWindow::placeAtTopRight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    m_placing = true;
    // The frame's top right corner, 24 in and 24 down; `move` places the frame.
    const QRect frame = m_panel->frameGeometry();
    m_panel->move(area.right() + 1 - frame.width() - kEdgeMargin, area.top() + kEdgeMargin);
    m_placedFrame = frame.size() - m_panel->size();
    m_placing = false;
}

void FloatingWindow::saveFrame() {
    if (m_placing || !m_panel)
        return;
    if (m_settling) {
        // The decoration arrived (or the window manager moved the panel): place it again,
        // frame included; a move the user makes after that is theirs.
        if (m_panel->frameGeometry().size() - m_panel->size() != m_placedFrame) {
            placeAtTopRight();
            return;
        }
    }
    std::unique_ptr<QSettings> settings =
        m_settingsFile.isEmpty()
            ? std::make_unique<QSettings>()
            : std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
    settings->setValue(QLatin1String(kFrameKey), m_panel->saveGeometry());
}

} // namespace vundel
