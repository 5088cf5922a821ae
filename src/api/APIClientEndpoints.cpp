// One operation per REST endpoint of the API service.

#include "api/APIClient.h"

#include "model/BuildSettings.h"

using namespace Qt::StringLiterals;

namespace vundel {

namespace {

const QByteArray kJson = "application/json";
const QByteArray kJpeg = "image/jpeg";

// For example, -1.944072 becomes "-1.94407" and 30.0619 becomes "30.06190".
QString coordinateText(double degrees) {
    // Five decimals and a "." whatever the user's locale.
    return QString::number(degrees, 'f', 5);
}

// An empty text leaves out `q`, and the coordinates go in as a pair or not at all. With "bar" and
// no position the query is just `q=bar`; with neither it is empty.
QueryItems placeQuery(const QString& text, const std::optional<Coordinate>& near) {
    QueryItems query;
    if (!text.isEmpty())
        query.push_back({u"q"_s, text});
    if (near) {
        query.push_back({u"lat"_s, coordinateText(near->latitude)});
        query.push_back({u"lng"_s, coordinateText(near->longitude)});
    }
    return query;
}

// Only the token varies; the other three values are fixed for this app. The map sorts by key, so
// the order written here carries no meaning.
QMap<QString, QString> pushDeviceBody(const QString& token) {
    return {{u"app"_s, u"performer"_s},
            {u"platform"_s, u"apns"_s},
            {u"token"_s, token},
            {u"environment"_s, u"production"_s}};
}

// Outside the coroutine: GCC 12 cannot keep a braced list in a coroutine frame.
Headers idempotencyHeader(const QString& key) {
    return {{"Idempotency-Key", key.toUtf8()}};
}

// Serves the calls whose whole body is one text field, for example `{"terms_version": "3"}`.
QMap<QString, QString> textBody(const QString& key, const QString& value) {
    return {{key, value}};
}

} // namespace

// The 500 is made up locally, as the service did answer with 2xx. The code `decode_failed` tells
// it from a real server error, and because it isn't a 401 it neither refreshes the token nor ends
// the session.
APIError decodeFailed() {
    return APIError(500, u"decode_failed"_s, userMessage(500, u"decode_failed"_s, std::nullopt));
}

// Only the identifier is checked and escaped; prefix and suffix go in as they are and must be
// fixed, well-formed text. `pathWith("/api/v1/sessions/", "s1", "/poster")` gives
// "/api/v1/sessions/s1/poster". The error has the shape of a service refusal, so callers need no
// separate handling for a bad identifier.
QString APIClient::pathWith(const QString& prefix, const QString& identifier,
                            const QString& suffix) {
    const auto segment = pathSegment(identifier);
    if (!segment)
        throw APIError(400, u"invalid_request"_s,
                       userMessage(400, u"invalid_request"_s, std::nullopt));
    return prefix + QString::fromLatin1(*segment) + suffix;
}

// `body` is taken by value so that the coroutine frame owns it. The template is defined in this
// source file, so only code here can instantiate it for new types.
template <class T, class Body>
QCoro::Task<T> APIClient::jsonRequest(QByteArray method, QString path, Body body,
                                      CancelToken cancel) {
    // Encoded before anything is sent; an encoding error passes unchanged.
    const QByteArray bytes = apiEncoder().encode(body);
    const QByteArray answer = co_await request(method, path, {}, bytes, kJson, {}, cancel);
    co_return decodeAnswer<T>(answer);
}

// For answers nobody reads: the 2xx body is dropped undecoded, so an empty one counts as success.
// Any other status still throws from `request`.
template <class Body>
QCoro::Task<void> APIClient::jsonRequestIgnoringAnswer(QByteArray method, QString path, Body body,
                                                       CancelToken cancel) {
    const QByteArray bytes = apiEncoder().encode(body);
    co_await request(method, path, {}, bytes, kJson, {}, cancel);
}

// Sends the bytes untouched, under the content type the caller names; nothing checks that the two
// agree. Only the answer is JSON.
template <class T>
QCoro::Task<T> APIClient::rawRequest(QByteArray method, QString path, QByteArray bytes,
                                     QByteArray contentType, CancelToken cancel) {
    const QByteArray answer = co_await request(method, path, {}, bytes, contentType, {}, cancel);
    co_return decodeAnswer<T>(answer);
}

// Sessions and posters.

QCoro::Task<QList<Session>> APIClient::fetchSessions(CancelToken cancel) {
    // A plain function that hands on the task: `decodedRequest` keeps its own copies of the
    // arguments, so nothing here has to live on. The endpoints with fixed paths mostly follow this
    // form.
    return decodedRequest<QList<Session>>("GET", u"/api/v1/sessions"_s, {}, cancel);
}

QCoro::Task<Session> APIClient::performSessionAction(QString sessionId, SessionAction action,
                                                     CancelToken cancel) {
    // A coroutine because `pathWith` can throw: the error then arrives when the task is awaited,
    // like a network error, and not at the call itself. The action's text becomes the last path
    // segment without passing through `pathSegment`.
    co_return co_await decodedRequest<Session>(
        "POST", pathWith(u"/api/v1/sessions/"_s, sessionId, u"/"_s + enumText(action)), {}, cancel);
}

QCoro::Task<Session> APIClient::createSession(NewSession session, CancelToken cancel) {
    return jsonRequest<Session>("POST", u"/api/v1/sessions"_s, session, cancel);
}

// Sends the address of an existing poster, not a picture, so it goes as JSON, unlike
// `uploadPoster`.
QCoro::Task<Session> APIClient::reusePoster(QString sessionId, QString posterURL,
                                            CancelToken cancel) {
    co_return co_await jsonRequest<Session>(
        "POST", pathWith(u"/api/v1/sessions/"_s, sessionId, u"/poster/reuse"_s),
        textBody(u"poster_url"_s, posterURL), cancel);
}

// The content type is fixed, so the caller must already have JPEG data. The answer is the session
// record, not just an image address.
QCoro::Task<Session> APIClient::uploadPoster(QString sessionId, QByteArray jpeg,
                                             CancelToken cancel) {
    co_return co_await rawRequest<Session>(
        "PUT", pathWith(u"/api/v1/sessions/"_s, sessionId, u"/poster"_s), jpeg, kJpeg, cancel);
}

QCoro::Task<QList<PastPoster>> APIClient::fetchPastPosters(CancelToken cancel) {
    return decodedRequest<QList<PastPoster>>("GET", u"/api/v1/performers/me/posters"_s, {}, cancel);
}

QCoro::Task<Snapshot> APIClient::fetchSessionSummary(QString sessionId, CancelToken cancel) {
    co_return co_await decodedRequest<Snapshot>(
        "GET", pathWith(u"/api/v1/sessions/"_s, sessionId, u"/summary"_s), {}, cancel);
}

// Sign-up, terms, money, device and support.

QCoro::Task<Earnings> APIClient::fetchEarnings(CancelToken cancel) {
    return decodedRequest<Earnings>("GET", u"/api/v1/performers/me/earnings"_s, {}, cancel);
}

QCoro::Task<void> APIClient::registerPushDevice(QString deviceToken, CancelToken cancel) {
    return jsonRequestIgnoringAnswer("PUT", u"/api/v1/push/devices"_s, pushDeviceBody(deviceToken),
                                     cancel);
}

// A DELETE with a body: the token travels as JSON and not in the path, so `decodedRequest`, which
// sends no body, would not do.
QCoro::Task<void> APIClient::unregisterPushDevice(QString deviceToken, CancelToken cancel) {
    return jsonRequestIgnoringAnswer("DELETE", u"/api/v1/push/devices"_s,
                                     textBody(u"token"_s, deviceToken), cancel);
}

QCoro::Task<SupportLink> APIClient::fetchSupportLink(CancelToken cancel) {
    return decodedRequest<SupportLink>("POST", u"/api/v1/support/link"_s, {}, cancel);
}

bool APIClient::isOpenableLink(const QUrl& url, const QUrl& apiBase) {
    // Only a page on the web opens in the browser: nothing that would start
    // another program or reach a file.
    const bool webScheme =
        url.scheme() == u"https" || (apiBase.scheme() == u"http" && url.scheme() == u"http");
    return url.isValid() && !url.isRelative() && webScheme && !url.host().isEmpty();
}

QCoro::Task<QUrl> APIClient::supportURL() {
    // Copied before the wait, as the client may be gone when the answer arrives.
    const QUrl base = m_baseURL;
    std::optional<QUrl> link;
    try {
        const SupportLink answer = co_await fetchSupportLink();
        // Strict mode makes a malformed address invalid instead of repairing it, so it fails the
        // check below and the fixed page is used.
        const QUrl url(answer.url, QUrl::StrictMode);
        if (isOpenableLink(url, base))
            link = url;
    } catch (...) {
        // Any failure, a cancellation included, falls back to the fixed page.
    }
    co_return link.value_or(settings::supportPageURL());
}

QCoro::Task<PerformerTerms> APIClient::fetchPerformerTerms(CancelToken cancel) {
    return decodedRequest<PerformerTerms>("GET", u"/api/v1/legal/performer-terms"_s, {}, cancel);
}

QCoro::Task<Performer> APIClient::acceptTerms(QString termsVersion, CancelToken cancel) {
    return jsonRequest<Performer>("POST", u"/api/v1/performers/me/terms"_s,
                                  textBody(u"terms_version"_s, termsVersion), cancel);
}

QCoro::Task<QList<BusinessCategory>> APIClient::fetchBusinessCategories(CancelToken cancel) {
    return decodedRequest<QList<BusinessCategory>>("GET", u"/api/v1/business-categories"_s, {},
                                                   cancel);
}

QCoro::Task<Performer> APIClient::registerPerformer(RegistrationInput input, CancelToken cancel) {
    return jsonRequest<Performer>("POST", u"/api/v1/performers/registration"_s, input, cancel);
}

QCoro::Task<QList<Withdrawal>> APIClient::fetchWithdrawals(CancelToken cancel) {
    return decodedRequest<QList<Withdrawal>>("GET", u"/api/v1/performers/me/withdrawals"_s, {},
                                             cancel);
}

// Cancelling is a POST to a sub-path, not a DELETE: the withdrawal stays a record and comes back
// in the answer.
QCoro::Task<Withdrawal> APIClient::cancelWithdrawal(QString withdrawalId, CancelToken cancel) {
    co_return co_await decodedRequest<Withdrawal>(
        "POST", pathWith(u"/api/v1/performers/me/withdrawals/"_s, withdrawalId, u"/cancel"_s), {},
        cancel);
}

// Calls `request` directly because `jsonRequest` has no way to pass extra headers. The key comes
// from the caller, who must reuse it when repeating the same withdrawal and choose a new one for
// another. The resend after a 401 inside `request` carries the same headers, so both attempts
// share one key. The amount is a whole number of minor units, and the currency is fixed.
QCoro::Task<Withdrawal> APIClient::requestWithdrawal(qint64 amountMinor, QString idempotencyKey,
                                                     CancelToken cancel) {
    const QByteArray body = apiEncoder().encode(WithdrawalRequest{amountMinor, u"RWF"_s});
    const QByteArray answer =
        co_await request("POST", u"/api/v1/performers/me/withdrawals"_s, {}, body, kJson,
                         idempotencyHeader(idempotencyKey), cancel);
    co_return decodeAnswer<Withdrawal>(answer);
}

// Account, profile, venues and blocks.

QCoro::Task<Account> APIClient::fetchAccount(CancelToken cancel) {
    return decodedRequest<Account>("GET", u"/api/v1/account/me"_s, {}, cancel);
}

QCoro::Task<Performer> APIClient::fetchPerformer(CancelToken cancel) {
    return decodedRequest<Performer>("GET", u"/api/v1/performers/me"_s, {}, cancel);
}

// Separates "no profile" from a failure. A 404 gives nothing, even when it has no error code,
// because an empty code does not equal "route_not_found". A 404 with that code, and every other
// status, is thrown on, so a wrong address isn't mistaken for a new account.
QCoro::Task<std::optional<Performer>> APIClient::fetchPerformerIfRegistered(CancelToken cancel) {
    bool notRegistered = false;
    try {
        // Awaited inside the `try`: returning the task itself would let its error pass this
        // handler by.
        co_return co_await fetchPerformer(cancel);
    } catch (const APIError& e) {
        // A 404 means no profile yet, unless the route itself is missing.
        if (e.status() != 404 || e.code() == u"route_not_found")
            throw;
        notRegistered = true;
    }
    Q_ASSERT(notRegistered);
    co_return std::nullopt;
}

// The body is a fixed confirmation word. This leaves the local tokens and cache alone, so ending
// the session with `clearSession` is up to the caller. The result is empty when the answer names
// no export address, which is still a success.
QCoro::Task<std::optional<QString>> APIClient::deleteAccount(CancelToken cancel) {
    const DeletedAccount answer = co_await jsonRequest<DeletedAccount>(
        "DELETE", u"/api/v1/account/me"_s, textBody(u"confirm"_s, u"DELETE"_s), cancel);
    co_return answer.exportEmail;
}

// The stage name is part of every update, so a caller that changes just the bio must pass the
// current name along.
QCoro::Task<Performer> APIClient::updatePerformer(QString stageName, std::optional<QString> bio,
                                                  CancelToken cancel) {
    return jsonRequest<Performer>("PUT", u"/api/v1/performers/me"_s,
                                  PerformerUpdate{stageName, bio}, cancel);
}

// An empty result is not a failure: the upload was accepted but the answer held no address.
// Failures are thrown.
QCoro::Task<std::optional<QString>>
APIClient::uploadAvatar(QByteArray picture, QByteArray contentType, CancelToken cancel) {
    const AvatarResult answer = co_await rawRequest<AvatarResult>(
        "PUT", u"/api/v1/performers/me/avatar"_s, picture, contentType, cancel);
    co_return answer.avatarUrl;
}

QCoro::Task<AvatarResult> APIClient::deleteAvatar(CancelToken cancel) {
    return decodedRequest<AvatarResult>("DELETE", u"/api/v1/performers/me/avatar"_s, {}, cancel);
}

QCoro::Task<QList<Venue>> APIClient::fetchVenues(CancelToken cancel) {
    return decodedRequest<QList<Venue>>("GET", u"/api/v1/venues"_s, {}, cancel);
}

QCoro::Task<Venue> APIClient::createVenue(VenueInput input, CancelToken cancel) {
    return jsonRequest<Venue>("POST", u"/api/v1/venues"_s, input, cancel);
}

QCoro::Task<QList<VenuePerformance>> APIClient::fetchVenueHistory(QString venueId,
                                                                  CancelToken cancel) {
    co_return co_await decodedRequest<QList<VenuePerformance>>(
        "GET", pathWith(u"/api/v1/venues/"_s, venueId, u"/history"_s), {}, cancel);
}

// Text and position are independent, so either may be missing. With both missing the request still
// goes out, without a query; a caller that doesn't want that must check first.
QCoro::Task<QList<PlaceSuggestion>>
APIClient::searchPlaces(QString query, std::optional<Coordinate> near, CancelToken cancel) {
    return decodedRequest<QList<PlaceSuggestion>>("GET", u"/api/v1/venues/places"_s,
                                                  placeQuery(query, near), cancel);
}

QCoro::Task<QList<Block>> APIClient::fetchBlocks(CancelToken cancel) {
    return decodedRequest<QList<Block>>("GET", u"/api/v1/performers/me/blocks"_s, {}, cancel);
}

// The check in `pathWith` matters here: an empty identifier would otherwise aim the DELETE at the
// whole block list, and ".." at its parent. The 2xx body is ignored.
QCoro::Task<void> APIClient::unblockFan(QString accountId, CancelToken cancel) {
    const QString path = pathWith(u"/api/v1/performers/me/blocks/"_s, accountId);
    co_await request("DELETE", path, {}, std::nullopt, std::nullopt, {}, cancel);
}

// Link page and QR code.

QCoro::Task<LinkPage> APIClient::fetchLinkPage(CancelToken cancel) {
    return decodedRequest<LinkPage>("GET", u"/api/v1/performers/me/link-page"_s, {}, cancel);
}

QCoro::Task<LinkPage> APIClient::updateLinkPage(LinkPageUpdate update, CancelToken cancel) {
    return jsonRequest<LinkPage>("PUT", u"/api/v1/performers/me/link-page"_s, update, cancel);
}

QCoro::Task<PerformerLink> APIClient::createLink(LinkInput input, CancelToken cancel) {
    return jsonRequest<PerformerLink>("POST", u"/api/v1/performers/me/links"_s, input, cancel);
}

QCoro::Task<PerformerLink> APIClient::updateLink(QString linkId, LinkInput input,
                                                 CancelToken cancel) {
    co_return co_await jsonRequest<PerformerLink>(
        "PUT", pathWith(u"/api/v1/performers/me/links/"_s, linkId), input, cancel);
}

// As in `unblockFan`, the path is built first, so a refused identifier stops the call before it
// can reach the list of links itself.
QCoro::Task<void> APIClient::deleteLink(QString linkId, CancelToken cancel) {
    const QString path = pathWith(u"/api/v1/performers/me/links/"_s, linkId);
    co_await request("DELETE", path, {}, std::nullopt, std::nullopt, {}, cancel);
}

// The order of the array is the message: `{"ids": ["b", "a"]}` puts "b" first. The answer is the
// whole link page, so the caller can replace its copy in one go.
QCoro::Task<LinkPage> APIClient::reorderLinks(QList<QString> linkIds, CancelToken cancel) {
    return jsonRequest<LinkPage>("PUT", u"/api/v1/performers/me/links/order"_s,
                                 QMap<QString, QList<QString>>{{u"ids"_s, linkIds}}, cancel);
}

QCoro::Task<std::optional<QString>>
APIClient::uploadCover(QByteArray picture, QByteArray contentType, CancelToken cancel) {
    const ImageURLResult answer = co_await rawRequest<ImageURLResult>(
        "PUT", u"/api/v1/performers/me/link-page/cover"_s, picture, contentType, cancel);
    co_return answer.url;
}

QCoro::Task<ImageURLResult> APIClient::deleteCover(CancelToken cancel) {
    return decodedRequest<ImageURLResult>("DELETE", u"/api/v1/performers/me/link-page/cover"_s, {},
                                          cancel);
}

// The thumbnail has its own path below the link, such as
// "/api/v1/performers/me/links/l1/thumbnail", apart from the JSON fields that `updateLink` sends.
// The returned address may be empty.
QCoro::Task<std::optional<QString>> APIClient::uploadLinkThumbnail(QString linkId,
                                                                   QByteArray picture,
                                                                   QByteArray contentType,
                                                                   CancelToken cancel) {
    const QString path = pathWith(u"/api/v1/performers/me/links/"_s, linkId, u"/thumbnail"_s);
    const ImageURLResult answer =
        co_await rawRequest<ImageURLResult>("PUT", path, picture, contentType, cancel);
    co_return answer.url;
}

// Returns whatever address the answer still holds, which may be none, so the caller should take
// over the result and not assume it is empty.
QCoro::Task<std::optional<QString>> APIClient::deleteLinkThumbnail(QString linkId,
                                                                   CancelToken cancel) {
    const QString path = pathWith(u"/api/v1/performers/me/links/"_s, linkId, u"/thumbnail"_s);
    const ImageURLResult answer =
        co_await decodedRequest<ImageURLResult>("DELETE", path, {}, cancel);
    co_return answer.url;
}

QCoro::Task<PerformerQr> APIClient::fetchQR(CancelToken cancel) {
    return decodedRequest<PerformerQr>("GET", u"/api/v1/performers/me/qr"_s, {}, cancel);
}

// A POST without a body. It answers with the same record type as `fetchQR`, so the result can take
// the place of the one held before.
QCoro::Task<PerformerQr> APIClient::rotateQR(CancelToken cancel) {
    return decodedRequest<PerformerQr>("POST", u"/api/v1/performers/me/qr/rotate"_s, {}, cancel);
}

// Skips `decodeAnswer`, as the answer is a picture and not JSON. Nothing here checks that the
// bytes are a PNG, but the reply limits and the 401 retry apply as for other calls.
QCoro::Task<QByteArray> APIClient::fetchQRImage(CancelToken cancel) {
    return request("GET", u"/api/v1/performers/me/qr.png"_s, {}, std::nullopt, std::nullopt, {},
                   cancel);
}

} // namespace vundel
