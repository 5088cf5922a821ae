#pragma once

#include "appstate/Router.h"
#include "screens/common/AppContext.h"
#include "ui/UrlOpener.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <functional>

class QAction;

namespace vundel {

class APIClient;
class AuthModel;
class Connectivity;
class LiveStore;

/// The menu commands: actions owned by the application for its whole life and
/// shown in the menu bar of every main window it opens. Their enabling and
/// presence follow the sign-in state, the account's right to go live and the
/// live session, as soon as these change. Commands that lead into the main
/// window open it (or bring it forward) first, so they work with it closed.
class AppCommands : public QObject {
    Q_OBJECT
public:
    /// `openWindow` opens the main window or brings it forward, and activates the app.
    AppCommands(const AppContext& context, std::function<void()> openWindow,
                QObject* parent = nullptr);

    QAction* goLive() const { return m_goLive; }
    QAction* settings() const { return m_settings; }
    QAction* home() const { return m_home; }
    QAction* history() const { return m_history; }
    QAction* earnings() const { return m_earnings; }
    QAction* liveSession() const { return m_liveSession; }
    QAction* floatingWindow() const { return m_floatingWindow; }
    QAction* refresh() const { return m_refresh; }
    QAction* support() const { return m_support; }
    QAction* privacy() const { return m_privacy; }
    /// Opens the tray panel from the menu; present only where no tray exists.
    QAction* trayPanel() const { return m_trayPanel; }
    /// Every command with a shortcut, for a window that should answer to them.
    QList<QAction*> shortcutActions() const;

    /// Opens the window, then shows `section` (through the router's setter, so
    /// the current section keeps its pages).
    void select(const Router::Section& section);
    /// The refresh tick for every shown screen, then a reload and a live refresh.
    void refreshNow();

    /// What "Floating Window" runs; the floating panel installs it.
    void setShowFloatingPanel(std::function<void()> show) { m_showFloatingPanel = std::move(show); }
    /// What the tray-panel command runs; null leaves the command out of the menu.
    void setShowTrayPanel(std::function<void()> show);
    /// Where the Help pages open (tests put a recorder here).
    void setUrlOpener(UrlOpener open) { m_openUrl = std::move(open); }

    /// Titles, presence, shortcuts and enabling from the current values.
    void sync();

private:
    QAction* makeAction(const QString& title, const QKeySequence& shortcut);
    static QCoro::Task<void> reloadThenRefresh(QPointer<AuthModel> auth, QPointer<LiveStore> live);
    static QCoro::Task<void> openSupport(QPointer<APIClient> api, UrlOpener open);

    AppContext m_context;
    std::function<void()> m_openWindow;
    std::function<void()> m_showFloatingPanel;
    UrlOpener m_openUrl;
    QAction* m_goLive;
    QAction* m_settings;
    QAction* m_home;
    QAction* m_history;
    QAction* m_earnings;
    QAction* m_liveSession;
    QAction* m_floatingWindow;
    QAction* m_refresh;
    QAction* m_support;
    QAction* m_privacy;
    QAction* m_trayPanel;
    std::function<void()> m_showTrayPanel;
};

} // namespace vundel
