/*
 * Creates the app's long-lived services and joins them into one context that the window, the
 * commands and the tray share. The getters build their object on first use and call each other for
 * what they need, so creation order follows from the calls. start() must load the stored tokens
 * before the first of them that reaches api(), and opens the main window last.
 */
#include "app/VundelApp.h"

#include "api/APIClient.h"
#include "api/AuthModel.h"
#include "api/DataCache.h"
#include "api/KeychainTokenStore.h"
#include "app/AppCommands.h"
#include "app/AppWindow.h"
#include "app/FloatingWindow.h"
#include "app/Tray.h"
#include "app/TrayPanel.h"
#include "appstate/AppDelegate.h"
#include "appstate/Connectivity.h"
#include "appstate/Preferences.h"
#include "appstate/PushManager.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "model/BuildSettings.h"
#include "platform/FreedesktopNotifications.h"
#include "platform/QtDesktop.h"
#include "platform/X11WindowManager.h"

#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace vundel {

namespace {

// A demo profile keeps its own session and cache, so trying the app against
// the local stand-in never touches a real sign-in.
QString profileSuffix() {
    const QString profile = qEnvironmentVariable("VUNDEL_PROFILE");
    return profile.isEmpty() ? QString() : u'-' + profile;
}

} // namespace

VundelApp::VundelApp(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_store(new KeychainTokenStore(
          QString::fromLatin1(KeychainTokenStore::kKey) + profileSuffix(), this)),
      m_cache(std::make_unique<DataCache>(
          QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + profileSuffix() +
          QStringLiteral("/api-cache"))),
      m_desktop(new QtDesktop(QStringLiteral("vundel-business.desktop"),
                              QDBusConnection::sessionBus(), this)),
      m_notifications(new FreedesktopNotifications(QDBusConnection::sessionBus(), this)),
      m_connectivity(new Connectivity(true, this)) {}

// The window is made without a parent, so it is deleted here by hand. This runs before QObject
// deletes the children, so the services the window uses still exist while it goes.
VundelApp::~VundelApp() {
    if (m_window)
        delete m_window;
}

// The tokens are handed over when the client is made, so a call before start() has stored them
// would build a client without the saved session. auth(), live() and push() all come through here.
APIClient* VundelApp::api() {
    if (!m_api) {
        AuthClient auth(settings::authBaseURL(), QString::fromLatin1(settings::kClientId),
                        m_network);
        m_api = new APIClient(settings::apiBaseURL(), auth, m_network, m_store, m_cache.get(),
                              m_storedTokens, this);
    }
    return m_api;
}

AuthModel* VundelApp::auth() {
    if (!m_auth) {
        m_auth = new AuthModel(api(), m_cache.get(), this);
        // The lambda calls push() when a token is wanted, so setting up sign-in does not create
        // the push manager.
        m_auth->setDeviceTokenSource([this] { return push()->token(); });
    }
    return m_auth;
}

Router* VundelApp::router() {
    if (!m_router)
        m_router = new Router(this);
    return m_router;
}

LiveStore* VundelApp::live() {
    if (!m_live)
        m_live = new LiveStore(api(), m_desktop, {}, this);
    return m_live;
}

PushManager* VundelApp::push() {
    if (!m_push)
        m_push = new PushManager(m_notifications, api(), this);
    return m_push;
}

QCoro::Task<void> VundelApp::start() {
    QPointer<VundelApp> self(this);
    // The session is read once before anything is built on it.
    std::optional<AuthTokens> tokens = co_await m_store->loadTokens();
    // The app may be destroyed during the wait, so no member is touched before this test.
    if (!self)
        co_return;
    m_storedTokens = std::move(tokens);
    m_delegate = new AppDelegate(
        m_notifications, push(), [this] { showMainWindow(); }, this);
    m_context = AppContext{auth(),        router(),  live(),     push(),   m_connectivity,
                           m_cache.get(), m_network, m_delegate, m_desktop};
    // Filled in before the services are connected and before the tray is made, since the tray
    // keeps its own copy of the context.
    m_context.preferences = new Preferences(this);
    m_context.connectServices();
    m_commands = new AppCommands(
        m_context, [this] { showMainWindow(); }, this);
    m_floating = new FloatingWindow({}, new X11WindowManager(this), this);
    m_commands->setShowFloatingPanel([this] { m_floating->showFromMenu(); });
    m_tray = new Tray(
        m_context, m_context.preferences, [this] { showMainWindow(); }, this);
    // The commands answer there too, so their shortcuts work with the window closed.
    m_tray->setPanelActions(m_commands->shortcutActions());
    if (!Tray::isAvailable())
        m_commands->setShowTrayPanel([this] { m_tray->showPanel(); });
    showMainWindow();
}

void VundelApp::showMainWindow() {
    // The context is empty until start() has filled it, so an earlier request is ignored; start()
    // opens the window itself at its end.
    if (!m_context.auth)
        return;
    // A new root view each time the window opens, over the same objects.
    if (!m_window)
        m_window = new AppWindow(m_context, m_commands, m_floating);
    bringWindowForward(m_window);
}

} // namespace vundel
