#pragma once

#include "model/ApiDate.h"

#include <QString>

namespace vundel {

/// The signed-in session: kept in the keychain, never in the response cache.
struct AuthTokens {
    QString accessToken;
    QString refreshToken;
    Date accessExpiresAt;

    friend bool operator==(const AuthTokens& a, const AuthTokens& b) {
        return a.accessToken == b.accessToken && a.refreshToken == b.refreshToken &&
               a.accessExpiresAt == b.accessExpiresAt;
    }
};

} // namespace vundel
