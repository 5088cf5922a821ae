#pragma once

#include "api/APIError.h"
#include "api/AuthClient.h"
#include "api/Cancellation.h"
#include "api/ReplyLimits.h"
#include "model/AuthTokens.h"
#include "model/Records.h"
#include "model/UrlPath.h"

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

/// A place on Earth in degrees, for the place search.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
};

/// A 2xx answer that does not decode.
APIError decodeFailed();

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

    /// A bodiless request whose answer is decoded as `T`.
    template <class T>
    QCoro::Task<T> decodedRequest(QByteArray method, QString path, QueryItems query = {},
                                  CancelToken cancel = {}) {
        const QByteArray bytes =
            co_await request(method, path, query, std::nullopt, std::nullopt, {}, cancel);
        co_return decodeAnswer<T>(bytes);
    }

    template <class T> static T decodeAnswer(const QByteArray& bytes) {
        try {
            return apiDecoder().decode<T>(bytes);
        } catch (const DecodingError&) {
            throw decodeFailed();
        }
    }

    // Sessions and posters.
    QCoro::Task<QList<Session>> fetchSessions(CancelToken cancel = {});
    QCoro::Task<Session> performSessionAction(QString sessionId, SessionAction action,
                                              CancelToken cancel = {});
    QCoro::Task<Session> createSession(NewSession session, CancelToken cancel = {});
    QCoro::Task<Session> reusePoster(QString sessionId, QString posterURL, CancelToken cancel = {});
    QCoro::Task<Session> uploadPoster(QString sessionId, QByteArray jpeg, CancelToken cancel = {});
    QCoro::Task<QList<PastPoster>> fetchPastPosters(CancelToken cancel = {});
    QCoro::Task<Snapshot> fetchSessionSummary(QString sessionId, CancelToken cancel = {});

    // Sign-up, terms, money, device and support.
    QCoro::Task<Earnings> fetchEarnings(CancelToken cancel = {});
    QCoro::Task<void> registerPushDevice(QString deviceToken, CancelToken cancel = {});
    QCoro::Task<void> unregisterPushDevice(QString deviceToken, CancelToken cancel = {});
    QCoro::Task<SupportLink> fetchSupportLink(CancelToken cancel = {});
    /// The signed support link when it is a safe address to open, else the
    /// support page of the web site; never fails.
    QCoro::Task<QUrl> supportURL();
    /// An absolute https address with a host; plain http too when the API
    /// service itself is reached over plain http (a local stand-in).
    static bool isOpenableLink(const QUrl& url, const QUrl& apiBase);
    QCoro::Task<PerformerTerms> fetchPerformerTerms(CancelToken cancel = {});
    QCoro::Task<Performer> acceptTerms(QString termsVersion, CancelToken cancel = {});
    QCoro::Task<QList<BusinessCategory>> fetchBusinessCategories(CancelToken cancel = {});
    QCoro::Task<Performer> registerPerformer(RegistrationInput input, CancelToken cancel = {});
    QCoro::Task<QList<Withdrawal>> fetchWithdrawals(CancelToken cancel = {});
    QCoro::Task<Withdrawal> cancelWithdrawal(QString withdrawalId, CancelToken cancel = {});
    QCoro::Task<Withdrawal> requestWithdrawal(qint64 amountMinor, QString idempotencyKey,
                                              CancelToken cancel = {});

    // Account, profile, venues and blocks.
    QCoro::Task<Account> fetchAccount(CancelToken cancel = {});
    QCoro::Task<Performer> fetchPerformer(CancelToken cancel = {});
    /// The profile, or nothing when the account has none yet.
    QCoro::Task<std::optional<Performer>> fetchPerformerIfRegistered(CancelToken cancel = {});
    QCoro::Task<std::optional<QString>> deleteAccount(CancelToken cancel = {});
    QCoro::Task<Performer> updatePerformer(QString stageName, std::optional<QString> bio,
                                           CancelToken cancel = {});
    QCoro::Task<std::optional<QString>> uploadAvatar(QByteArray picture, QByteArray contentType,
                                                     CancelToken cancel = {});
    QCoro::Task<AvatarResult> deleteAvatar(CancelToken cancel = {});
    QCoro::Task<QList<Venue>> fetchVenues(CancelToken cancel = {});
    QCoro::Task<Venue> createVenue(VenueInput input, CancelToken cancel = {});
    QCoro::Task<QList<VenuePerformance>> fetchVenueHistory(QString venueId,
                                                           CancelToken cancel = {});
    QCoro::Task<QList<PlaceSuggestion>> searchPlaces(QString query, std::optional<Coordinate> near,
                                                     CancelToken cancel = {});
    QCoro::Task<QList<Block>> fetchBlocks(CancelToken cancel = {});
    QCoro::Task<void> unblockFan(QString accountId, CancelToken cancel = {});

    // Link page and QR code.
    QCoro::Task<LinkPage> fetchLinkPage(CancelToken cancel = {});
    QCoro::Task<LinkPage> updateLinkPage(LinkPageUpdate update, CancelToken cancel = {});
    QCoro::Task<PerformerLink> createLink(LinkInput input, CancelToken cancel = {});
    QCoro::Task<PerformerLink> updateLink(QString linkId, LinkInput input, CancelToken cancel = {});
    QCoro::Task<void> deleteLink(QString linkId, CancelToken cancel = {});
    QCoro::Task<LinkPage> reorderLinks(QList<QString> linkIds, CancelToken cancel = {});
    QCoro::Task<std::optional<QString>> uploadCover(QByteArray picture, QByteArray contentType,
                                                    CancelToken cancel = {});
    QCoro::Task<ImageURLResult> deleteCover(CancelToken cancel = {});
    QCoro::Task<std::optional<QString>> uploadLinkThumbnail(QString linkId, QByteArray picture,
                                                            QByteArray contentType,
                                                            CancelToken cancel = {});
    QCoro::Task<std::optional<QString>> deleteLinkThumbnail(QString linkId,
                                                            CancelToken cancel = {});
    QCoro::Task<PerformerQr> fetchQR(CancelToken cancel = {});
    QCoro::Task<PerformerQr> rotateQR(CancelToken cancel = {});
    /// The QR code as PNG bytes, exactly as served.
    QCoro::Task<QByteArray> fetchQRImage(CancelToken cancel = {});

    /// `prefix` + the identifier as one path segment + `suffix`; an empty
    /// identifier, "." and ".." are refused with `APIError` before anything is sent.
    static QString pathWith(const QString& prefix, const QString& identifier,
                            const QString& suffix = {});

    QUrl endpointURL(const QString& path, const QueryItems& query = {}) const;
    QUrl consoleSocketURL(const QString& sessionId) const;
    QUrl earningsSocketURL() const;

    /// Shortened by tests; the service's own is 30 s.
    void setRequestTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    /// The whole-exchange deadline and the largest answer (shortened by tests).
    void setReplyLimits(const ReplyLimits& limits) { m_limits = limits; }

signals:
    void isSignedInChanged(bool isSignedIn);

private:
    /// A request with a JSON body, decoded as `T`.
    template <class T, class Body>
    QCoro::Task<T> jsonRequest(QByteArray method, QString path, Body body, CancelToken cancel);
    template <class Body>
    QCoro::Task<void> jsonRequestIgnoringAnswer(QByteArray method, QString path, Body body,
                                                CancelToken cancel);
    template <class T>
    QCoro::Task<T> rawRequest(QByteArray method, QString path, QByteArray bytes,
                              QByteArray contentType, CancelToken cancel);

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
    ReplyLimits m_limits;
};

} // namespace vundel
