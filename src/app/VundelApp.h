#pragma once

#include "app/AppWindow.h"
#include "model/AuthTokens.h"
#include "screens/common/AppContext.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vundel {

class AppCommands;
class AppDelegate;
class FloatingWindow;
class Preferences;
class Tray;
class APIClient;
class AuthModel;
class Connectivity;
class DataCache;
class FreedesktopNotifications;
class KeychainTokenStore;
class LiveStore;
class PushManager;
class QtDesktop;
class RootView;
class Router;

/// The application: it owns, for its whole life, the shared state every
/// screen reads, and the main window. Closing the window keeps it running.
class VundelApp : public QObject {
    Q_OBJECT
public:
    explicit VundelApp(QObject* parent = nullptr);
    ~VundelApp() override;

    /// Reads the stored session, builds the shared objects and opens the window.
    QCoro::Task<void> start();
    /// Opens the main window, or brings it forward when it is open.
    void showMainWindow();

    const AppContext& context() const { return m_context; }
    AppCommands* commands() const { return m_commands; }
    AppWindow* window() const { return m_window; }

    // Created on first use and never replaced.
    AuthModel* auth();
    Router* router();
    LiveStore* live();
    PushManager* push();

private:
    APIClient* api();

    /// What the keyring held at start; read before the API client is built.
    std::optional<AuthTokens> m_storedTokens;
    QNetworkAccessManager* m_network;
    KeychainTokenStore* m_store;
    std::unique_ptr<DataCache> m_cache;
    QtDesktop* m_desktop;
    FreedesktopNotifications* m_notifications;
    Connectivity* m_connectivity;
    APIClient* m_api = nullptr;
    AuthModel* m_auth = nullptr;
    Router* m_router = nullptr;
    LiveStore* m_live = nullptr;
    PushManager* m_push = nullptr;
    AppDelegate* m_delegate = nullptr;
    AppContext m_context;
    AppCommands* m_commands = nullptr;
    FloatingWindow* m_floating = nullptr;
    Tray* m_tray = nullptr;
    QPointer<AppWindow> m_window;
};

} // namespace vundel
