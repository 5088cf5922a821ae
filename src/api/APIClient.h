#pragma once

#include "APIError.h"
#include "AuthClient.h"
#include "AuthTokens.h"
#include "Cancellation.h"
#include "UrlPath.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vundel {

class DataCache;
class TokenStore;

/// Extra request headers, by name.
using Headers = QMap<QByteArray, QByteArray>;

/// The one client of the API service: the session it holds, a fresh access
/// token for every request and socket, one refresh at a time, and the road
/// every REST call takes.
class APIClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY isSignedInChanged)

public:
    /// `tokens` are what the token store held at start.
    APIClient(QUrl baseURL, AuthClient auth, QNetworkAccessManager* session, TokenStore* store,
              DataCache* cache, std::optional<AuthTokens> tokens, QObject* parent = nullptr);
    ~APIClient() override;

    const QUrl& baseURL() const { return m_baseURL; }
    const AuthClient& auth() const { return m_auth; }
    AuthClient& auth() { return m_auth; }
    QNetworkAccessManager* session() const { return m_session; }
    DataCache* cache() const { return m_cache; }
    const std::optional<AuthTokens>& tokens() const { return m_tokens; }

    bool isSignedIn() const { return m_isSignedIn; }
    /// Counts sessions: it moves on every `clearSession`, so work that started
    /// in an earlier session can tell that its answer must be dropped.
    quint64 sessionGeneration() const { return m_generation; }

    void setTokens(const AuthTokens& tokens);
    /// Forgets the session: tokens, keychain item and response cache.
    void clearSession();

    /// The access token, refreshed first when less than 30 s remain.
    QCoro::Task<QString> validAccessToken(CancelToken cancel = {});
    /// A new access token; joins a refresh already under way.
    QCoro::Task<QString> refreshTokens(CancelToken cancel = {});

    /// Sends one REST call and returns the body of its 2xx answer; fails
    /// with `APIError`, or `Cancellation` when `cancel` fires.
    QCoro::Task<QByteArray> request(QByteArray method, QString path, QueryItems query = {},
                                    std::optional<QByteArray> body = std::nullopt,
                                    std::optional<QByteArray> contentType = std::nullopt,
                                    Headers headers = {}, CancelToken cancel = {});

    QUrl endpointURL(const QString& path, const QueryItems& query = {}) const;
    QUrl consoleSocketURL(const QString& sessionId) const;
    QUrl earningsSocketURL() const;

    /// Shortened by tests; the service's own is 30 s.
    void setRequestTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

signals:
    void isSignedInChanged(bool isSignedIn);

private:
    struct RefreshFlight;
    static QCoro::Task<void> runRefresh(QPointer<APIClient> self,
                                        std::shared_ptr<RefreshFlight> flight, AuthClient auth,
                                        QString refreshToken);
    void finishRefresh(RefreshFlight& flight, const std::optional<AuthTokens>& tokens,
                       std::exception_ptr error);
    void setIsSignedIn(bool value);
    QUrl socketURL(const QString& path) const;

    QUrl m_baseURL;
    AuthClient m_auth;
    QNetworkAccessManager* m_session;
    TokenStore* m_store;
    DataCache* m_cache;
    std::optional<AuthTokens> m_tokens;
    std::shared_ptr<RefreshFlight> m_refreshTask;
    bool m_isSignedIn;
    quint64 m_generation = 0;
    int m_timeoutMs = 30000;
};

} // namespace vundel
