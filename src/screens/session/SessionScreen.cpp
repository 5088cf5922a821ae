/*
 * Shows one session by switching a single child widget between a console view, a summary, a
 * skeleton and a finished notice. Signals from the store and the sockets lead to `evaluate`, which
 * first handles a state transition and then chooses a face from the console's snapshot, its status
 * and the session list, in that order. `setFace` builds the widget when the face or console
 * changes, while `edited` feeds later frames into the existing one. A draft gets a socket owned by
 * the screen between show and hide; the live session uses the store's shared one.
 */
#include "screens/session/SessionScreen.h"

#include "api/APIClient.h"
#include "api/DataCache.h"
#include "live/ConsoleSocket.h"
#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "screens/common/ReloadingTask.h"
#include "screens/session/SessionContent.h"
#include "screens/session/SessionSummaryView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/LoadView.h"
#include "ui/Skeleton.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace vundel {

namespace {

bool isFinished(SessionState state) {
    return state == SessionState::ended || state == SessionState::cancelled;
}

// The constructor's cache lookup and `loadSummary` must use the same key, or a stored summary
// would not be found again; id "42" gives "summary-42".
QString summaryKey(const QString& id) {
    return QStringLiteral("summary-") + id;
}

} // namespace

SessionScreen::SessionScreen(const AppContext& context, const QString& sessionId,
                             bool isLiveSection, QWidget* parent)
    : QWidget(parent), m_context(context), m_sessionId(sessionId), m_isLiveSection(isLiveSection),
      m_summary(context.cache ? cachedLoadable<Snapshot>(*context.cache, summaryKey(sessionId))
                              : Loadable<Snapshot>::loading()) {
    // The console and the summary both carry the session's title.
    setProperty("showsOwnTitle", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (LiveStore* live = m_context.live) {
        // Recording the current live id first keeps the first `sessionsChanged` with the same live
        // session from counting as a change.
        if (const auto s = live->liveSession())
            m_lastLiveId = s->id;
        // The order matters: a screen-owned console is dropped or opened first, so that `evaluate`
        // chooses the face from the console now in force.
        connect(live, &LiveStore::sessionsChanged, this, [this] {
            liveSessionChanged();
            // A draft whose list arrives after the screen was shown still gets its console.
            if (!m_own && isVisible() && !m_openedWhileShown)
                openOwnConsole();
            evaluate();
        });
        // The store's console is watched even when another session is live, because `console()`
        // may switch to it later and no further connection is made then.
        watch(live->console());
    }
    if (ConsoleSocket* c = console(); c && c->snapshot())
        m_observedState = c->snapshot()->session.state;
    evaluate();
}

// Only the screen's own socket is closed here; the store's console serves others and is left
// connected.
SessionScreen::~SessionScreen() {
    if (m_own)
        m_own->disconnectSession();
}

std::optional<Session> SessionScreen::session() const {
    if (!m_context.live)
        return std::nullopt;
    const auto* list = m_context.live->sessions().value();
    if (!list)
        return std::nullopt;
    for (const Session& s : *list) {
        if (s.id == m_sessionId)
            return s;
    }
    return std::nullopt;
}

// The store's console wins when this session is the live one. Otherwise the result is the screen's
// own socket, which may be null or already disconnected.
ConsoleSocket* SessionScreen::console() const {
    if (m_context.live) {
        const auto live = m_context.live->liveSession();
        if (live && live->id == m_sessionId)
            return m_context.live->console();
    }
    return m_own;
}

// The view is either the face itself or sits inside the summary panel, which also holds a
// SessionContent when the fetched session is not finished.
SessionContent* SessionScreen::content() const {
    if (auto* view = qobject_cast<SessionContent*>(m_faceWidget.data()))
        return view;
    return m_panel ? qobject_cast<SessionContent*>(m_panel->content()) : nullptr;
}

SessionSummaryView* SessionScreen::summaryView() const {
    if (auto* view = qobject_cast<SessionSummaryView*>(m_faceWidget.data()))
        return view;
    return m_panel ? qobject_cast<SessionSummaryView*>(m_panel->content()) : nullptr;
}

void SessionScreen::watch(ConsoleSocket* socket) {
    if (!socket)
        return;
    connect(socket, &ConsoleSocket::snapshotChanged, this, &SessionScreen::evaluate);
    connect(socket, &LiveSocket::statusChanged, this, &SessionScreen::evaluate);
    connect(socket, &ConsoleSocket::snapshotEdited, this,
            [this, socket](const SnapshotChange& change) { edited(socket, change); });
}

void SessionScreen::openOwnConsole() {
    const std::optional<Session> s = session();
    if (!s || s->state != SessionState::draft)
        return;
    // A session found above proves that the store exists, so `live` needs no second null check.
    // The live session already has the store's console and must not get a second one.
    if (const auto live = m_context.live->liveSession(); live && live->id == m_sessionId)
        return;
    APIClient* api = m_context.api();
    if (!api)
        return;
    // Set only once the checks have passed, so an attempt made before the list arrived can be
    // repeated at the next `sessionsChanged`.
    m_openedWhileShown = true;
    ConsoleSocket* old = m_own;
    auto* own = new ConsoleSocket(api, m_context.live->console()->timing(), this);
    // Signals are connected before the session, so nothing emitted while connecting is missed.
    // `m_own` still holds the old socket at that point, which is why `evaluate` runs again at the
    // end.
    watch(own);
    own->connectSession(m_sessionId);
    m_own = own;
    if (old) {
        old->disconnectSession();
        old->deleteLater();
    }
    evaluate();
}

void SessionScreen::closeOwnConsole() {
    if (m_own)
        m_own->disconnectSession();
}

// Hands a draft over to the store's console once it goes live. `m_own` is cleared before
// disconnecting, so a signal from the closing socket no longer finds it through `console()`.
void SessionScreen::liveSessionChanged() {
    std::optional<QString> id;
    if (const auto live = m_context.live->liveSession())
        id = live->id;
    if (id == m_lastLiveId)
        return;
    m_lastLiveId = id;
    if (id && *id == m_sessionId && m_own) {
        ConsoleSocket* own = m_own;
        m_own = nullptr;
        own->disconnectSession();
        own->deleteLater();
    }
}

void SessionScreen::stateChanged() {
    std::optional<SessionState> now;
    if (ConsoleSocket* c = console(); c && c->snapshot())
        now = c->snapshot()->session.state;
    // The new state is stored before anything acts on it, so a nested `evaluate` sees no second
    // transition. Both states must be known: draft to live refreshes the store, live to ended also
    // loads the summary, and a first snapshot only records its state.
    const std::optional<SessionState> before = std::exchange(m_observedState, now);
    if (!before || !now || *before == *now)
        return;
    // Neither is tied to the screen: the store keeps its own state, the summary its own.
    if (QPointer<LiveStore> live = m_context.live)
        live->refresh();
    if (isFinished(*now))
        loadSummary();
}

void SessionScreen::evaluate() {
    stateChanged();
    ConsoleSocket* c = console();
    // A snapshot outranks the connection status, so a console that closes while still holding one
    // keeps its view instead of falling back to a skeleton.
    if (c && c->snapshot()) {
        const Snapshot& data = *c->snapshot();
        setFace(isFinished(data.session.state) ? Face::summary : Face::content, c);
        return;
    }
    if (c && c->status() != LiveSocket::Status::closed) {
        setFace(Face::skeleton, c);
        return;
    }
    if (const std::optional<Session> s = session()) {
        if (isFinished(s->state)) {
            setFace(Face::summaryPanel, nullptr);
        } else if (s->state == SessionState::draft) {
            // A draft whose console is missing or closed waits on the skeleton until
            // `openOwnConsole` supplies one.
            setFace(Face::skeleton, nullptr);
        } else if (isActive(s->state) && c && c == m_context.live->console() &&
                   c->sessionId() != std::optional<QString>(m_sessionId)) {
            // The store has not pointed its console at the live session yet.
            setFace(Face::skeleton, c);
        } else {
            setFace(Face::finished, nullptr);
        }
        return;
    }
    // The session is not in the list, or there is no list yet. A closed console without a snapshot
    // gives the finished notice; with no console at all, the summary is fetched.
    setFace(c ? Face::finished : Face::summaryPanel, nullptr);
}

// Frames from a socket other than the one behind the current face are ignored, such as those of
// the store's console while it serves another session.
void SessionScreen::edited(ConsoleSocket* socket, const SnapshotChange& change) {
    if (socket != m_faceConsole || !socket->snapshot())
        return;
    if (m_face == Face::content) {
        if (auto* view = qobject_cast<SessionContent*>(m_faceWidget.data()))
            view->setData(*socket->snapshot(), change);
    } else if (m_face == Face::summary) {
        if (auto* view = qobject_cast<SessionSummaryView*>(m_faceWidget.data()))
            view->setData(*socket->snapshot());
    }
}

void SessionScreen::setFace(Face face, ConsoleSocket* console) {
    // The console is compared as well as the face, since a content view is built around one
    // socket: when a draft's console gives way to the store's, the face stays `content` but the
    // view must be rebuilt.
    if (face == m_face && console == m_faceConsole && m_faceWidget) {
        // The same face follows the console's frames in place (see `edited`).
        if (face == Face::content || face == Face::summary)
            if (const auto& snap = console->snapshot())
                setWindowTitle(snap->session.title);
        return;
    }
    m_face = face;
    m_faceConsole = console;
    if (m_faceWidget) {
        layout()->removeWidget(m_faceWidget);
        m_faceWidget->hide();
        // Deletion waits for the event loop, so a handler of the old widget that is still running
        // can finish. The reloader below goes at once, so it cannot start another load for a panel
        // already replaced.
        m_faceWidget->deleteLater();
    }
    m_panel = nullptr;
    delete m_panelReload;
    m_panelReload = nullptr;
    QWidget* widget = nullptr;
    switch (face) {
    case Face::content:
    case Face::summary:
        widget = contentView(*console->snapshot(), console);
        break;
    case Face::skeleton:
        widget = new Skeleton(Skeleton::Shape::screen());
        break;
    case Face::finished:
        widget = new ContentUnavailableView(QStringLiteral("This session has finished"),
                                            QStringLiteral("checkmark.circle"));
        break;
    case Face::summaryPanel: {
        auto* panel = new LoadView(new Skeleton(Skeleton::Shape::screen()));
        m_panel = panel;
        connect(panel, &LoadView::retryRequested, this, [this] { loadSummary(); });
        if (m_context.connectivity)
            m_panelReload =
                new ReloadingTask(panel, m_context.connectivity, [this](CancelToken cancel) {
                    return loadSummary(std::move(cancel));
                });
        widget = panel;
        break;
    }
    }
    m_faceWidget = widget;
    layout()->addWidget(widget);
    widget->show();
    // Needs `m_panel` and the face widget in place. It shows whatever `m_summary` already holds,
    // be it cached, loaded earlier or still loading.
    if (face == Face::summaryPanel)
        showSummary();
    if (const std::optional<Session> s = session())
        setWindowTitle(s->title);
    // The widget's own title, when it has one, overrides the title from the session list.
    if (!widget->windowTitle().isEmpty())
        setWindowTitle(widget->windowTitle());
}

QWidget* SessionScreen::contentView(const Snapshot& data, ConsoleSocket* console) {
    if (isFinished(data.session.state))
        return new SessionSummaryView(m_context, data);
    return new SessionContent(m_context, data, console);
}

void SessionScreen::showSummary() {
    if (!m_panel)
        return;
    m_panel->setLoad(m_summary, [this](const Snapshot& data) {
        QWidget* shown = m_panel->content();
        const bool finished = isFinished(data.session.state);
        // A view of the fitting kind is updated in place; it is replaced only when the session has
        // crossed between finished and unfinished. Views made here get no console, so their
        // commands do nothing.
        if (auto* view = qobject_cast<SessionSummaryView*>(shown); view && finished) {
            view->setData(data);
        } else if (auto* content = qobject_cast<SessionContent*>(shown); content && !finished) {
            content->setData(data);
        } else {
            m_panel->setContent(contentView(data, nullptr));
        }
        setWindowTitle(data.session.title);
    });
}

// The result is kept even when no panel is up, as after a session ends under its console;
// `setFace` shows it if the panel comes later.
void SessionScreen::setSummary(Loadable<Snapshot> summary) {
    m_summary = std::move(summary);
    showSummary();
}

QCoro::Task<void> SessionScreen::loadSummary(CancelToken cancel) {
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<APIClient> api = m_context.api();
    if (!api)
        co_return;
    // Counted only after the client check, so a call without a client does not invalidate a load
    // in progress. If a retry starts load 2 while load 1 is pending, load 1 finds 1 != 2 and is
    // dropped. The guard is tested first because the screen may be gone after the wait.
    const quint64 generation = ++m_summaryGeneration;
    Loadable<Snapshot> result = co_await refreshLoadable<Snapshot>(
        m_summary, summaryKey(m_sessionId), api->fetchSessionSummary(m_sessionId, cancel),
        m_context.cache, api);
    // Only the latest load is shown; an older answer was already superseded.
    if (!guard || generation != m_summaryGeneration)
        co_return;
    setSummary(std::move(result));
}

void SessionScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example on minimising or restoring, and
    // leave the console as it is.
    if (event->spontaneous())
        return;
    m_openedWhileShown = false;
    openOwnConsole();
}

void SessionScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_openedWhileShown = false;
    // The socket stays in `m_own` after disconnecting; the next show replaces it if the session is
    // still a draft.
    closeOwnConsole();
}

} // namespace vundel
