#pragma once

// What the account screens read, handed in by whoever builds them.

#include "ui/UrlOpener.h"

#include <exception>

namespace vundel {

class AuthModel;
class DataCache;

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
