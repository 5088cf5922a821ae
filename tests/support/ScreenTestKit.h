#pragma once

// The app's shared objects on a fresh stand-in, as the screens and the shell are built with
// them: the client, the sign-in model, the navigation, the live store, push and the delegate
// on fakes of the desktop and its notifications, and ways to reach what a screen shows.

#include "ClientHarness.h"
#include "FakeDesktop.h"
#include "FakeNotifications.h"
#include "LiveFeeds.h"
#include "api/AuthModel.h"
#include "appstate/AppDelegate.h"
#include "appstate/Connectivity.h"
#include "appstate/Preferences.h"
#include "appstate/PushManager.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "live/LiveTiming.h"
#include "screens/common/AppContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace vundel::testing {

/// Live timings short enough for a test to see a back-off or a notice end.
LiveTiming shortLiveTiming();

struct ScreenTestKit {
    enum class Start {
        signedIn,   ///< signed in with the profile read, the requests made so far forgotten
        tokensOnly, ///< signed in and nothing read yet, as the shell starts
        signedOut,
    };

    struct Setup {
        Start start = Start::signedIn;
        standin::Fixture::Kind fixture = standin::Fixture::Kind::activePerformer;
        /// Shapes the stand-in's state before the client signs in.
        std::function<void(standin::StandinState&)> shape;
        LiveTiming timing = {};
        /// The centre push works with; the kit's own fake when null.
        NotificationCenter* notifications = nullptr;
        /// As on a desktop without a notification server: nothing registers.
        bool notificationsRefused = false;
        /// Ties the objects to each other as the app does.
        bool connectServices = false;
        /// False leaves the objects to `build()`, after the test shaped the cache.
        bool buildNow = true;
    };

    explicit ScreenTestKit(
        Start start = Start::signedIn,
        standin::Fixture::Kind fixture = standin::Fixture::Kind::activePerformer);
    explicit ScreenTestKit(Setup setup);
    ~ScreenTestKit();

    ScreenTestKit(const ScreenTestKit&) = delete;
    ScreenTestKit& operator=(const ScreenTestKit&) = delete;

    /// Makes the sign-in model, the navigation, the live store, push and the delegate.
    void build();

    /// Sessions and balance as the shell would have them; false if the refresh failed.
    bool refresh();
    /// As `refresh`, then forgets the requests it made.
    void loadSessions();
    /// A new live store, reading the cache as the app does at start.
    void rebuildLive();

    /// Reshapes the stand-in's profile and reloads the sign-in model from it.
    void reshapePerformer(const QString& key, const QJsonValue& value);
    /// Ends every live or paused session of the stand-in, so a draft can become the live one.
    void endActiveSessions();

    int count(const QByteArray& method, const QString& path) const {
        return h.requestCount(method, path);
    }
    QList<standin::RecordedRequest> requests(const QByteArray& method, const QString& path) const {
        return h.server.requestsTo(method, path);
    }
    /// The requests to the service's API, leaving out pictures and the like.
    QList<standin::RecordedRequest> apiRequests() const;

    standin::LiveFeeds& wire() { return h.server.feeds(); }
    QJsonObject* wireSession(const QString& id) { return h.server.state().findSession(id); }
    /// The live commands the stand-in took of that type (and action, if given).
    int commandCount(const QString& type, const QString& action = {});

    /// Keeps the addresses a screen asks to open in `opened`.
    std::function<void(const QUrl&)> urlOpener() {
        return [this](const QUrl& url) { opened.append(url); };
    }

    /// Shows the page in a window of its own and keeps it for the test.
    template <class W> W* show(W* page) {
        page->resize(900, 700);
        page->show();
        shown.reset(page);
        return page;
    }

    /// Whether every request the client sent has ended: answered, timed out or called off.
    bool requestsEnded() const;

    /// The network goes away: every request ends without an answer.
    void goOffline();
    void goOnline();

    ClientHarness h;
    FakeDesktop desktop;
    FakeNotifications notifications;
    Connectivity connectivity{false};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AuthModel> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<LiveStore> live;
    std::unique_ptr<PushManager> push;
    std::unique_ptr<AppDelegate> delegate;
    AppContext context;
    QList<QUrl> opened;
    std::unique_ptr<QWidget> shown;

private:
    Setup m_setup;
};

/// As the app starts: the objects tied to each other and notifications refused.
ScreenTestKit::Setup shellStart(ScreenTestKit::Start start = ScreenTestKit::Start::tokensOnly,
                                bool buildNow = true);

/// The newest top-level widget of that type that is shown.
template <class T> T* shownWindow() {
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            found = t;
    return found;
}

/// The button of the confirmation or alert with that text.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text);

} // namespace vundel::testing
