#include "app/FloatingWindow.h"

#include "api/AuthModel.h"
#include "live/LiveStore.h"
#include "platform/WindowManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace vundel {

FloatingWindow::FloatingWindow(QString settingsFile, WindowManager* windows, QObject* parent)
    : QObject(parent), m_settingsFile(std::move(settingsFile)), m_windows(windows) {
    if (windows)
        connect(windows, &WindowManager::frameKnown, this, &FloatingWindow::frameKnown);
}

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
        m_panel = new FloatingPanel(m_live, m_windows);
        connect(m_panel, &FloatingPanel::closing, this, &FloatingWindow::panelClosing);
        connect(m_panel, &FloatingPanel::frameChanged, this, &FloatingWindow::saveFrame);
        placeByDefault = !restoreFrame();
    }
    // Placed before it is mapped, with the frame known so far (none at first); the window
    // manager reports the frame once it has drawn one, and the panel is placed again then.
    if (placeByDefault) {
        m_placedByDefault = true;
        placeAtTopRight();
    }
    m_panel->show();
    m_panel->raise();
    // Nobody to report the frame: the one Qt knows once the panel is shown.
    if (!m_windows && m_panel->windowHandle())
        frameKnown(m_panel->windowHandle(), m_panel->windowHandle()->frameMargins());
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

QPoint FloatingWindow::topRightPlace(const QRect& area, const QSize& content,
                                     const QMargins& extents) {
    return {area.right() + 1 - kEdgeMargin - extents.right() - content.width(),
            area.top() + kEdgeMargin + extents.top()};
}

void FloatingWindow::placeAtTopRight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !m_panel)
        return;
    // The content's place, its frame counted: the window manager keeps the content where
    // it is asked to be and draws the frame around it.
    m_placed = QRect(topRightPlace(screen->availableGeometry(), m_panel->size(), m_extents),
                     m_panel->size());
    m_placing = true;
    m_panel->setGeometry(m_placed);
    m_placing = false;
}

void FloatingWindow::frameKnown(QWindow* window, const QMargins& extents) {
    if (!m_panel || window != m_panel->windowHandle())
        return;
    m_extents = extents;
    if (!m_placedByDefault)
        return;
    if (m_panel->geometry() != m_placed) {
        // Moved or resized since (by the user): the frame is theirs from now on.
        m_placedByDefault = false;
        return;
    }
    placeAtTopRight();
}

void FloatingWindow::saveFrame() {
    if (m_placing || !m_panel)
        return;
    settings()->setValue(QLatin1String(kFrameKey), m_panel->saveGeometry());
}

} // namespace vundel
