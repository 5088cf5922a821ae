#pragma once

// What the account screens read, handed in by whoever builds them.

#include <QUrl>

#include <exception>
#include <functional>

namespace vundel {

class AuthModel;
class DataCache;

/// Hands an address to another application (the default browser).
using UrlOpener = std::function<void(const QUrl&)>;

/// The desktop's handler for the address's scheme.
UrlOpener desktopUrlOpener();

/// A screen shows nothing for an action that was called off.
bool isCancellation(const std::exception_ptr& error);
/// The service refused an acceptance because newer terms are in force.
bool isOutdatedTerms(const std::exception_ptr& error);

/// Non-owning; every pointer outlives the screens built with it.
struct AccountContext {
    AuthModel* auth = nullptr;
    /// The response cache (the sign-in address, the business types).
    DataCache* cache = nullptr;
    /// Null: the desktop's handler.
    UrlOpener openUrl;

    UrlOpener opener() const { return openUrl ? openUrl : desktopUrlOpener(); }
};

} // namespace vundel
