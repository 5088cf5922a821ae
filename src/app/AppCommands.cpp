/*
 * Creates the application's menu actions once, connects them to the router, the models, the client
 * or an installed callback, and keeps their state current. Sign-in, performer and session signals
 * all end in sync(), which recomputes everything from the models instead of tracking single
 * changes. Navigation opens the window first and then sets the router. Reloading and the support
 * page run in static coroutines that hold guarded pointers, so they do not depend on this object
 * staying alive.
 */
#include "app/AppCommands.h"

#include "api/APIClient.h"
#include "api/AuthModel.h"
#include "appstate/Connectivity.h"
#include "live/LiveStore.h"
#include "model/BuildSettings.h"

#include <QAction>

namespace vundel {

namespace {

QKeySequence ctrl(int key, Qt::KeyboardModifiers extra = {}) {
    return QKeySequence(QKeyCombination(Qt::ControlModifier | extra, Qt::Key(key)));
}

} // namespace

AppCommands::AppCommands(const AppContext& context, std::function<void()> openWindow,
                         QObject* parent)
    : QObject(parent), m_context(context), m_openWindow(std::move(openWindow)),
      m_openUrl(desktopUrlOpener()) {
    m_goLive = makeAction(QStringLiteral("Go Live\u2026"), ctrl(Qt::Key_N));
    // Linux has no standard Preferences shortcut: Ctrl+, as elsewhere.
    m_settings = makeAction(QStringLiteral("Settings\u2026"), ctrl(Qt::Key_Comma));
    m_settings->setMenuRole(QAction::PreferencesRole);
    m_home = makeAction(QStringLiteral("Home"), ctrl(Qt::Key_1));
    m_history = makeAction(QStringLiteral("History"), ctrl(Qt::Key_2));
    m_earnings = makeAction(QStringLiteral("Earnings"), ctrl(Qt::Key_3));
    m_liveSession = makeAction(QStringLiteral("Live Session"), ctrl(Qt::Key_L));
    m_floatingWindow =
        makeAction(QStringLiteral("Floating Window"), ctrl(Qt::Key_L, Qt::ShiftModifier));
    m_refresh = makeAction(QStringLiteral("Refresh"), ctrl(Qt::Key_R));
    m_support = makeAction(QStringLiteral("Contact VUNDEL Support"), {});
    m_privacy = makeAction(QStringLiteral("Privacy Policy"), {});
    m_trayPanel = makeAction(QStringLiteral("VUNDEL Panel"), {});
    // Hidden until setShowTrayPanel() installs something to run.
    m_trayPanel->setVisible(false);
    connect(m_trayPanel, &QAction::triggered, this, [this] {
        if (m_showTrayPanel)
            m_showTrayPanel();
    });

    // Unlike select(), this leaves the current section as it is and only sets the router's
    // new-session flag.
    connect(m_goLive, &QAction::triggered, this, [this] {
        if (m_openWindow)
            m_openWindow();
        m_context.router->setShowNewSession(true);
    });
    connect(m_settings, &QAction::triggered, this,
            [this] { select(Router::Section::settings(Router::SettingsPage::account)); });
    connect(m_home, &QAction::triggered, this, [this] { select(Router::Section::home()); });
    connect(m_history, &QAction::triggered, this, [this] { select(Router::Section::history()); });
    connect(m_earnings, &QAction::triggered, this, [this] { select(Router::Section::earnings()); });
    connect(m_liveSession, &QAction::triggered, this, [this] {
        if (m_openWindow)
            m_openWindow();
        // The id goes in before the section changes, so anything reacting to the section finds it
        // set. With no live session the old id stays and the section still opens.
        if (const auto live = m_context.live->liveSession())
            m_context.router->setLiveSessionId(live->id);
        m_context.router->setSection(Router::Section::live());
    });
    connect(m_floatingWindow, &QAction::triggered, this, [this] {
        if (m_showFloatingPanel)
            m_showFloatingPanel();
    });
    connect(m_refresh, &QAction::triggered, this, &AppCommands::refreshNow);
    // The client is looked up at each trigger, not kept from construction. The opener is copied
    // into the coroutine, so replacing it later does not affect a request under way.
    connect(m_support, &QAction::triggered, this,
            [this] { openSupport(QPointer<APIClient>(m_context.api()), m_openUrl); });
    connect(m_privacy, &QAction::triggered, this, [this] {
        if (m_openUrl)
            m_openUrl(settings::privacyPageURL());
    });

    connect(context.auth, &AuthModel::stateChanged, this, &AppCommands::sync);
    connect(context.auth, &AuthModel::performerChanged, this, &AppCommands::sync);
    connect(context.live, &LiveStore::sessionsChanged, this, &AppCommands::sync);
    // The signals report only later changes; this call sets the initial state.
    sync();
}

QAction* AppCommands::makeAction(const QString& title, const QKeySequence& shortcut) {
    auto* action = new QAction(title, this);
    action->setShortcut(shortcut);
    return action;
}

void AppCommands::setShowTrayPanel(std::function<void()> show) {
    m_showTrayPanel = std::move(show);
    // An empty function converts to false and hides the command.
    m_trayPanel->setVisible(bool(m_showTrayPanel));
}

QList<QAction*> AppCommands::shortcutActions() const {
    return {m_goLive,   m_settings,    m_home,           m_history,
            m_earnings, m_liveSession, m_floatingWindow, m_refresh};
}

void AppCommands::sync() {
    const bool ready = m_context.auth->state().kind() == AuthModel::State::Kind::ready;
    // An unknown profile counts as allowed.
    const bool allowed = m_context.live->goLiveAllowed().value_or(true);
    const bool hasLive = m_context.live->liveSession().has_value();

    // For a ready, allowed account, a live session turns this off and turns Live Session and
    // Floating Window on; when it ends they swap back.
    m_goLive->setEnabled(ready && allowed && !hasLive);
    m_settings->setEnabled(ready);
    for (QAction* a : {m_home, m_history, m_earnings, m_refresh})
        a->setEnabled(ready);
    m_liveSession->setEnabled(ready && hasLive);
    m_floatingWindow->setEnabled(ready && hasLive);
    // Left out, not merely disabled, for an account that may not go live.
    for (QAction* a : {m_history, m_liveSession, m_floatingWindow})
        a->setVisible(allowed);
    // History holds Ctrl+2 but is hidden when going live is not allowed. Earnings then takes that
    // key, and returns to Ctrl+3 once it is allowed.
    m_earnings->setShortcut(ctrl(allowed ? Qt::Key_3 : Qt::Key_2));
}

void AppCommands::select(const Router::Section& section) {
    if (m_openWindow)
        m_openWindow();
    m_context.router->setSection(section);
}

void AppCommands::refreshNow() {
    m_context.connectivity->raiseRefreshTick();
    // The tick has already gone out by now. The returned task is dropped and the coroutine runs on
    // by itself.
    reloadThenRefresh(QPointer<AuthModel>(m_context.auth), QPointer<LiveStore>(m_context.live));
}

QCoro::Task<void> AppCommands::reloadThenRefresh(QPointer<AuthModel> auth,
                                                 QPointer<LiveStore> live) {
    if (!auth)
        co_return;
    co_await auth->reload();
    // Either object may have been destroyed during the await, hence the second check. The live
    // store is refreshed only if the reload left the account ready.
    if (auth && live && auth->state().kind() == AuthModel::State::Kind::ready)
        co_await live->refresh();
}

QCoro::Task<void> AppCommands::openSupport(QPointer<APIClient> api, UrlOpener open) {
    // Without a client nothing opens, not even the fixed page.
    if (!api)
        co_return;
    // Never fails: the fixed support page stands in for any failure.
    const QUrl url = co_await api->supportURL();
    if (open)
        open(url);
}

} // namespace vundel
