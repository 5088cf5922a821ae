#pragma once

#include "api/ReplyLimits.h"
#include "model/AccountRecords.h"
#include "model/AuthTokens.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>

class QNetworkAccessManager;

namespace vundel {

/// The sign-in service: a one-time code by e-mail, the session it gives,
/// refresh and logout. Never sends a bearer token and never reads an error
/// body; every failure is an `APIError`.
class AuthClient {
public:
    struct SignedIn {
        AuthTokens tokens;
        std::optional<AuthUser> user;
    };

    AuthClient(QUrl baseURL, QString clientId, QNetworkAccessManager* session);

    const QUrl& baseURL() const { return m_baseURL; }
    const QString& clientId() const { return m_clientId; }

    /// Trimmed and lower-cased, or `APIError` 400 "Enter a valid email address.".
    static QString normalizedEmail(const QString& email);
    /// Spaces and tabs trimmed; six ASCII digits, or `APIError` 400 "Enter the 6-digit code.".
    static QString checkedCode(const QString& code);

    QCoro::Task<void> requestCode(QString email) const;
    QCoro::Task<SignedIn> verifyCode(QString email, QString code) const;
    QCoro::Task<AuthTokens> refreshSession(QString refreshToken) const;
    QCoro::Task<void> logout(QString refreshToken) const;

    /// The shared sender: POST of a JSON object of texts, 20 s time-out.
    QCoro::Task<QByteArray> post(QString path, QMap<QString, QString> body) const;
    /// Reads a verify or refresh reply; an unusable one is `APIError` 503.
    static SignedIn signedIn(const QByteArray& reply);

    /// Shortened by tests; the service's own is 20 s.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setReplyLimits(const ReplyLimits& limits) { m_limits = limits; }

private:
    QUrl m_baseURL;
    QString m_clientId;
    QNetworkAccessManager* m_session;
    int m_timeoutMs = 20000;
    // Sign-in answers are small and nothing is uploaded.
    ReplyLimits m_limits{.deadline = std::chrono::seconds(60), .maxBodyBytes = 1024 * 1024};
};

} // namespace vundel
