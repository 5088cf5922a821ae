/*
 * Talks to the sign-in service: asks for a code, trades it for tokens, refreshes them and logs
 * out. The four calls share one sender, which posts a small JSON object and turns failures into
 * `APIError`. E-mail address and code are checked before anything is sent, and the replies that
 * carry tokens pass through one strict reader. Nothing is stored between calls; the object holds
 * its configuration and a borrowed network manager, so it can be copied cheaply and used from a
 * copy.
 */
#include "api/AuthClient.h"

#include "api/APIError.h"
#include "api/Cancellation.h"
#include "api/SendOnce.h"
#include "model/Graphemes.h"
#include "model/UrlPath.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

#include <QCoroNetworkReply>

using namespace Qt::StringLiterals;

namespace vundel {

namespace {

APIError invalidEmail() {
    return APIError(400, QStringLiteral("invalid_request"),
                    QStringLiteral("Enter a valid email address."));
}

APIError troubleError() {
    return APIError(503, std::nullopt, messages::kTrouble);
}

// Built outside the coroutines: GCC 12 cannot keep a braced list in a coroutine frame.
QMap<QString, QString> textMap(const QString& k1, const QString& v1, const QString& k2,
                               const QString& v2) {
    return QMap<QString, QString>{{k1, v1}, {k2, v2}};
}

QMap<QString, QString> textMap(const QString& k1, const QString& v1, const QString& k2,
                               const QString& v2, const QString& k3, const QString& v3) {
    return QMap<QString, QString>{{k1, v1}, {k2, v2}, {k3, v3}};
}

} // namespace

// The network manager is kept as a plain pointer and never deleted here, so its owner must keep it
// alive while requests are started.
AuthClient::AuthClient(QUrl baseURL, QString clientId, QNetworkAccessManager* session)
    : m_baseURL(std::move(baseURL)), m_clientId(std::move(clientId)), m_session(session) {}

// The length test runs in two steps: `size()` counts UTF-16 units, of which there are at least as
// many as perceived characters, so the costlier count runs only for texts beyond 254 units.
QString AuthClient::normalizedEmail(const QString& email) {
    // trimmed() also strips line breaks, as wanted here.
    const QString text = email.trimmed().toLower();
    // User-perceived characters: a letter with its accent counts once.
    if (text.size() > 254 && graphemeCount(text) > 254)
        throw invalidEmail();
    // Empty parts are kept so that stray signs show up: "a@@b.c" gives three pieces and is
    // refused, while "a@" gives two and fails on its empty domain below.
    const QStringList pieces = text.split(u'@', Qt::KeepEmptyParts);
    if (pieces.size() != 2 || pieces[0].isEmpty())
        throw invalidEmail();
    const QString& domain = pieces[1];
    if (!domain.contains(u'.') || domain.startsWith(u'.'))
        throw invalidEmail();
    for (const QChar c : text) {
        if (c.isSpace())
            throw invalidEmail();
    }
    return text;
}

QString AuthClient::checkedCode(const QString& code) {
    qsizetype start = 0;
    qsizetype end = code.size();
    while (start < end && (code[start] == u' ' || code[start] == u'\t'))
        ++start;
    while (end > start && (code[end - 1] == u' ' || code[end - 1] == u'\t'))
        --end;
    const QString trimmed = code.mid(start, end - start);
    // " 123456" with a trailing tab passes as "123456". The range test admits ASCII digits only,
    // where `isDigit()` would also accept digits of other scripts.
    bool ok = trimmed.size() == 6;
    for (const QChar c : trimmed)
        ok = ok && c >= u'0' && c <= u'9';
    if (!ok)
        throw APIError(400, QStringLiteral("invalid_request"),
                       QStringLiteral("Enter the 6-digit code."));
    return trimmed;
}

// Parameters are taken by value because the coroutine outlives the call expression, and references
// could dangle once it waits. A bad address is thrown inside the coroutine, so the caller meets it
// when awaiting the task.
QCoro::Task<void> AuthClient::requestCode(QString email) const {
    const QString address = normalizedEmail(email);
    co_await post(u"/auth/native/public/request-otp"_s,
                  textMap(u"email"_s, address, u"clientId"_s, m_clientId));
}

QCoro::Task<AuthClient::SignedIn> AuthClient::verifyCode(QString email, QString code) const {
    const QString address = normalizedEmail(email);
    const QString otp = checkedCode(code);
    const QByteArray reply =
        co_await post(u"/auth/native/public/verify-otp"_s,
                      textMap(u"email"_s, address, u"otp"_s, otp, u"clientId"_s, m_clientId));
    // The reader is static, so this step does not need the client to exist still after the wait.
    co_return signedIn(reply);
}

QCoro::Task<AuthTokens> AuthClient::refreshSession(QString refreshToken) const {
    bool refused = false;
    AuthTokens tokens;
    try {
        const QByteArray reply =
            co_await post(u"/auth/native/refresh"_s,
                          textMap(u"token"_s, refreshToken, u"clientId"_s, m_clientId));
        tokens = signedIn(reply).tokens;
    } catch (const APIError& e) {
        // The sender already reports 401, 403 and 404 as 401. A 400 is added to them here, so a
        // refused refresh token reaches the caller as 401, while 0, 429 and 503 pass through
        // unchanged.
        if (e.status() != 400)
            throw;
        refused = true;
    }
    if (refused)
        throw APIError(401, u"unauthenticated"_s, messages::kSignInAgain);
    co_return tokens;
}

QCoro::Task<void> AuthClient::logout(QString refreshToken) const {
    co_await post(u"/auth/native/logout"_s,
                  textMap(u"token"_s, refreshToken, u"clientId"_s, m_clientId));
}

QCoro::Task<QByteArray> AuthClient::post(QString path, QMap<QString, QString> body) const {
    QJsonObject object;
    for (auto it = body.cbegin(); it != body.cend(); ++it)
        object.insert(it.key(), it.value());

    QNetworkRequest request(appendingPath(m_baseURL, path.toUtf8()));
    // Qt restarts this time-out whenever bytes move, so a slowly trickling answer can outlast it.
    // The limits handed to the watch below therefore carry a deadline and a size of their own.
    request.setTransferTimeout(m_timeoutMs);
    // The body can hold a refresh token or a code, so a redirect to another scheme, host or port
    // is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json");

    // Nothing of `this` is touched after the wait: the client may be gone.
    QNetworkReply* reply = sendRequest(m_session, request, "POST",
                                       QJsonDocument(object).toJson(QJsonDocument::Compact));
    ReplyWatch watch(reply, m_limits);
    if (!co_await replyFinished(reply))
        throw APIError(0, std::nullopt, messages::kCantReach);
    // Deletion is only queued and happens once control is back in the event loop. The reply stays
    // readable below as long as no further wait is put between here and the end.
    reply->deleteLater();
    watch.settle();
    // An error noted by the watch wins over whatever status arrived.
    if (const auto error = watch.error())
        throw *error;

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status with a body cut short is no answer either.
    if (!statusAttribute.isValid() || answerLost(reply, statusAttribute.toInt()))
        throw APIError(0, std::nullopt, messages::kCantReach);
    const int status = statusAttribute.toInt();
    if (status >= 200 && status <= 299)
        co_return watch.takeBody();
    // The error body is ignored and the status alone decides. 401, 403 and 404 merge into 401, and
    // what is not listed, such as 500, becomes 503.
    switch (status) {
    case 400:
        throw APIError(400, u"invalid_request"_s, u"The sign-in request is invalid."_s);
    case 401:
    case 403:
    case 404:
        throw APIError(401, u"invalid_credentials"_s,
                       userMessage(401, u"invalid_credentials"_s, std::nullopt));
    case 429:
        throw APIError(429, std::nullopt, userMessage(429, std::nullopt, std::nullopt));
    default:
        throw troubleError();
    }
}

AuthClient::SignedIn AuthClient::signedIn(const QByteArray& reply) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw troubleError();
    const QJsonObject o = doc.object();
    const QJsonValue token = o.value("token");
    const QJsonValue refresh = o.value("refreshToken");
    const QJsonValue expires = o.value("expiresInSeconds");
    const QJsonValue user = o.value("user");
    // Types are checked first, then values. An absent or null refresh token passes this test and
    // fails the next one, so a returned pair has two non-empty tokens.
    if (!token.isString() || !expires.isDouble() ||
        !(refresh.isUndefined() || refresh.isNull() || refresh.isString()))
        throw troubleError();
    if (token.toString().isEmpty() || expires.toDouble() <= 0 || !refresh.isString() ||
        refresh.toString().isEmpty())
        throw troubleError();

    std::optional<AuthUser> authUser;
    // A missing or null user is accepted and stays absent, but one of the wrong shape fails the
    // whole reply.
    if (!user.isUndefined() && !user.isNull()) {
        if (!user.isObject())
            throw troubleError();
        const QJsonObject u = user.toObject();
        const QJsonValue id = u.value("id");
        const QJsonValue fullName = u.value("fullName");
        const QJsonValue email = u.value("email");
        const auto optionalText = [](const QJsonValue& v) {
            return v.isUndefined() || v.isNull() || v.isString();
        };
        if (!id.isString() || !optionalText(fullName) || !optionalText(email))
            throw troubleError();
        // A missing name becomes an empty text, whereas a missing address stays distinguishable as
        // absent.
        authUser =
            AuthUser{id.toString(), fullName.toString(),
                     email.isString() ? std::optional<QString>(email.toString()) : std::nullopt};
    }
    // Held to a year: far larger lifetimes do not fit a qint64 of milliseconds,
    // and the service refuses a token it no longer honours anyway.
    constexpr double kLongestSeconds = 365.0 * 24 * 60 * 60;
    // The expiry is counted from the local clock at the time of reading: 3600 gives 3,600,000 ms,
    // and 1e12 is held to 31,536,000 s.
    const qint64 expiresMs = qint64(std::min(expires.toDouble(), kLongestSeconds) * 1000.0);
    return {AuthTokens{token.toString(), refresh.toString(),
                       QDateTime::currentDateTimeUtc().addMSecs(expiresMs)},
            authUser};
}

} // namespace vundel
