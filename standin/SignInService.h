#pragma once

#include "HttpReply.h"
#include "IssuedSession.h"
#include "RecordedRequest.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace vundel::standin {

struct RecordedRequest;
class StandinState;

// The sign-in service: one-time codes by e-mail, token pairs, refresh with rotation, logout.
// Every address signs in to the one account of the state.
class SignInService {
public:
    enum class TokenCheck { valid, unknown, expired };

    explicit SignInService(const StandinState& state);

    static bool handles(const QString& path);
    HttpReply handle(const RecordedRequest& request);

    TokenCheck checkAccessToken(const QString& token) const;
    /// The 401 answer for a request without a valid bearer access token, or
    /// nothing when its token is good.
    std::optional<HttpReply> refuseWithoutBearer(const RecordedRequest& request) const;
    IssuedSession issue(const QString& email = {});
    void expireAccessTokens();
    void revokeRefreshTokens();

    void setFixedCode(const QString& code) { m_fixedCode = code; }
    void setAccessTokenLifetime(int seconds) { m_lifetimeSeconds = seconds; }
    int accessTokenLifetime() const { return m_lifetimeSeconds; }
    QString lastCodeFor(const QString& email) const;
    // Called with the address and code of every code sent, to show it to a person.
    void setCodeSink(std::function<void(const QString&, const QString&)> sink) {
        m_codeSink = std::move(sink);
    }

private:
    struct PendingCode {
        QString code;
        qint64 expiresAtUsec = 0;
        int failures = 0;
    };
    struct AccessToken {
        qint64 expiresAtUsec = 0;
        bool revoked = false;
    };

    HttpReply requestCode(const RecordedRequest& request);
    HttpReply verifyCode(const RecordedRequest& request);
    HttpReply refresh(const RecordedRequest& request);
    HttpReply logout(const RecordedRequest& request);
    QJsonObject sessionReply(const IssuedSession& session, const QString& email) const;

    const StandinState& m_state;
    QString m_fixedCode;
    int m_lifetimeSeconds = 3600;
    QHash<QString, PendingCode> m_codes; // by normalised address
    QHash<QString, QString> m_lastCodes; // by normalised address, kept after use
    struct RefreshGrant {
        QString accessToken;
        QString email;
    };

    QHash<QString, AccessToken> m_accessTokens;
    QHash<QString, RefreshGrant> m_refreshTokens; // only the live ones
    std::function<void(const QString&, const QString&)> m_codeSink;
};

} // namespace vundel::standin
