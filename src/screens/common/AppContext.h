#pragma once

// The shared objects a screen reads, handed to it when it is built.

class QNetworkAccessManager;

namespace vundel {

class APIClient;
class AppDelegate;
class AuthModel;
class Connectivity;
class DataCache;
class Desktop;
class LiveStore;
class Preferences;
class PushManager;
class Router;

/// Non-owning: the application owns every one of them for its whole life.
struct AppContext {
    AuthModel* auth = nullptr;
    Router* router = nullptr;
    LiveStore* live = nullptr;
    PushManager* push = nullptr;
    Connectivity* connectivity = nullptr;
    DataCache* cache = nullptr;
    QNetworkAccessManager* network = nullptr;
    AppDelegate* delegate = nullptr;
    Desktop* desktop = nullptr;
    /// Shared choices such as the hidden balance; a screen built without them keeps its own.
    Preferences* preferences = nullptr;

    APIClient* api() const;

    /// Ties the objects to each other, once, for the app's whole life, so these
    /// run with or without a window: the earnings feed follows the account's
    /// right to go live, the navigation goes back to its start on sign-out
    /// (after the sign-in model and the live store reset themselves), and the
    /// delegate's live-feed flag follows the sockets.
    void connectServices() const;
};

} // namespace vundel
