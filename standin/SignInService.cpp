/*
 * Signs users in with one-time codes and keeps the resulting tokens in memory. requestCode stores
 * a code for an address, verifyCode trades it for a token pair, refresh trades a refresh token for
 * a new pair, and logout ends a pair. Both trades go through issue, which links each refresh token
 * to its access token and address. Callers test a path with handles before they pass the request
 * to handle; other requests are judged by refuseWithoutBearer. Expiry times are absolute and
 * compared with WireDate::nowUsec.
 */
#include "SignInService.h"

#include "RandomText.h"
#include "RecordedRequest.h"
#include "StandinState.h"
#include "WireDate.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace vundel::standin {

namespace {

constexpr auto clientId = "vundel-app";
// In the unit of WireDate::nowUsec, since it is added to that clock's value.
constexpr qint64 codeLifetime = 10 * WireDate::minute;
// The number of wrong tries that uses up a code: the fifth one removes it.
constexpr int codeAttempts = 5;

HttpReply badRequest(const QString& message) {
    return HttpReply::error(400, QStringLiteral("invalid_request"), message);
}

// For well-formed requests whose code or refresh token is not accepted; malformed ones get the 400
// of badRequest.
HttpReply refused(const QString& message) {
    return HttpReply::error(401, QStringLiteral("invalid_grant"), message);
}

// The body as an object of strings with the right client, or the reason it is not.
std::optional<QJsonObject> readBody(const RecordedRequest& request, QString* problem) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *problem = QStringLiteral("The body must be a JSON object.");
        return std::nullopt;
    }
    const QJsonObject body = document.object();
    // With strings enforced here, an empty toString() later means that the field is missing or
    // empty, not that it has another type.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (!it->isString()) {
            *problem = QStringLiteral("\"%1\" must be a string.").arg(it.key());
            return std::nullopt;
        }
    }
    // A missing clientId reads as an empty string and is refused here too.
    if (body.value(QLatin1String("clientId")).toString() != QLatin1String(clientId)) {
        *problem = QStringLiteral("Unknown client.");
        return std::nullopt;
    }
    return body;
}

std::optional<QString> normalisedEmail(const QString& text) {
    const QString email = text.trimmed().toLower();
    const auto parts = email.split(QLatin1Char('@'));
    if (email.size() > 254 || parts.size() != 2 || parts[0].isEmpty() ||
        !parts[1].contains(QLatin1Char('.')) || parts[1].startsWith(QLatin1Char('.')) ||
        parts[1].endsWith(QLatin1Char('.')))
        return std::nullopt;
    // Trimming removed the outer spaces; this refuses those inside the address.
    for (const QChar ch : email) {
        if (ch.isSpace())
            return std::nullopt;
    }
    return email;
}

} // namespace

SignInService::SignInService(const StandinState& state) : m_state(state) {}

// Whole paths are compared here, which lets handle look at the endings alone.
bool SignInService::handles(const QString& path) {
    return path == QLatin1String("/auth/native/public/request-otp") ||
           path == QLatin1String("/auth/native/public/verify-otp") ||
           path == QLatin1String("/auth/native/refresh") ||
           path == QLatin1String("/auth/native/logout");
}

HttpReply SignInService::handle(const RecordedRequest& request) {
    if (request.method != "POST")
        return HttpReply::error(404, QStringLiteral("route_not_found"),
                                QStringLiteral("No route for %1 %2.")
                                    .arg(QString::fromLatin1(request.method), request.path));
    if (request.path.endsWith(QLatin1String("/request-otp")))
        return requestCode(request);
    if (request.path.endsWith(QLatin1String("/verify-otp")))
        return verifyCode(request);
    if (request.path.endsWith(QLatin1String("/refresh")))
        return refresh(request);
    // What is left is logout, provided that handles accepted the path. A new path there needs its
    // own branch above this line.
    return logout(request);
}

HttpReply SignInService::requestCode(const RecordedRequest& request) {
    QString problem;
    const auto body = readBody(request, &problem);
    if (!body)
        return badRequest(problem);
    const auto email = normalisedEmail(body->value(QLatin1String("email")).toString());
    if (!email)
        return badRequest(QStringLiteral("\"email\" must be an e-mail address."));
    const QString code = m_fixedCode.isEmpty() ? RandomText::digits(6) : m_fixedCode;
    // Replaces any earlier code for the address and starts its failure count at 0, so the latest
    // code is the one that works.
    m_codes.insert(*email, PendingCode{code, WireDate::nowUsec() + codeLifetime, 0});
    // A separate copy for lastCodeFor, which still finds the code after verifyCode has erased the
    // pending one.
    m_lastCodes.insert(*email, code);
    if (m_codeSink)
        m_codeSink(*email, code);
    return HttpReply::json(QJsonObject{{"status", "sent"}});
}

HttpReply SignInService::verifyCode(const RecordedRequest& request) {
    QString problem;
    const auto body = readBody(request, &problem);
    if (!body)
        return badRequest(problem);
    const auto email = normalisedEmail(body->value(QLatin1String("email")).toString());
    const QString otp = body->value(QLatin1String("otp")).toString();
    if (!email || otp.isEmpty())
        return badRequest(QStringLiteral("\"email\" and \"otp\" are required."));
    auto pending = m_codes.find(*email);
    // A code is already out of date at the very moment of expiresAtUsec. Unknown and expired codes
    // get the same answer.
    if (pending == m_codes.end() || pending->expiresAtUsec <= WireDate::nowUsec())
        return refused(QStringLiteral("No valid code for this address; ask for a new one."));
    if (pending->code != otp) {
        // Four wrong tries leave the code usable; the fifth erases it, after which even the right
        // code gets the "No valid code" answer until a new one is requested.
        if (++pending->failures >= codeAttempts)
            m_codes.erase(pending);
        return refused(QStringLiteral("The code is not right."));
    }
    // Erased before the tokens are issued, so a code signs in once.
    m_codes.erase(pending);
    return HttpReply::json(sessionReply(issue(*email), *email));
}

HttpReply SignInService::refresh(const RecordedRequest& request) {
    QString problem;
    const auto body = readBody(request, &problem);
    if (!body)
        return badRequest(problem);
    const QString token = body->value(QLatin1String("token")).toString();
    if (token.isEmpty())
        return badRequest(QStringLiteral("\"token\" is required."));
    const auto grant = m_refreshTokens.find(token);
    if (grant == m_refreshTokens.end())
        return refused(QStringLiteral("The refresh token is not valid."));
    // Copied first, because erasing the grant invalidates the iterator.
    const QString email = grant->email;
    m_refreshTokens.erase(grant); // each refresh token is good for one refresh
    return HttpReply::json(sessionReply(issue(email), email));
}

// An unknown or already used refresh token also gets "signed_out", so repeating a logout does no
// harm. A known one takes its access token with it.
HttpReply SignInService::logout(const RecordedRequest& request) {
    QString problem;
    const auto body = readBody(request, &problem);
    if (!body)
        return badRequest(problem);
    const QString token = body->value(QLatin1String("token")).toString();
    if (token.isEmpty())
        return badRequest(QStringLiteral("\"token\" is required."));
    const auto grant = m_refreshTokens.find(token);
    if (grant != m_refreshTokens.end()) {
        // The entry exists: issue adds both tokens together, and access tokens are marked but not
        // removed.
        m_accessTokens[grant->accessToken].revoked = true;
        m_refreshTokens.erase(grant);
    }
    return HttpReply::json(QJsonObject{{"status", "signed_out"}});
}

// The id comes from the account in the state, not from the address used. Name and address are left
// out when there is none, as for a session issued without an e-mail.
QJsonObject SignInService::sessionReply(const IssuedSession& session, const QString& email) const {
    QJsonObject user{{"id", m_state.account.value(QLatin1String("external_subject"))}};
    if (m_state.performer && m_state.performer->contains(QLatin1String("full_name")))
        user.insert(QStringLiteral("fullName"),
                    m_state.performer->value(QLatin1String("full_name")));
    if (!email.isEmpty())
        user.insert(QStringLiteral("email"), email);
    return QJsonObject{{"token", session.accessToken},
                       {"refreshToken", session.refreshToken},
                       {"expiresInSeconds", session.expiresInSeconds},
                       {"user", user}};
}

// The lifetime is read at this point, so changing it later affects new tokens and not those
// already issued.
IssuedSession SignInService::issue(const QString& email) {
    IssuedSession session{QStringLiteral("vat_") + RandomText::token(24),
                          QStringLiteral("vrt_") + RandomText::token(32), m_lifetimeSeconds};
    m_accessTokens.insert(session.accessToken,
                          AccessToken{WireDate::nowUsec() + m_lifetimeSeconds * WireDate::second});
    m_refreshTokens.insert(session.refreshToken, RefreshGrant{session.accessToken, email});
    return session;
}

SignInService::TokenCheck SignInService::checkAccessToken(const QString& token) const {
    const auto it = m_accessTokens.constFind(token);
    // Revocation is tested before time, so a revoked token is unknown even after its expiry.
    // Expired tokens stay in the table, which is how they are told apart from unknown ones.
    if (it == m_accessTokens.constEnd() || it->revoked)
        return TokenCheck::unknown;
    return it->expiresAtUsec > WireDate::nowUsec() ? TokenCheck::valid : TokenCheck::expired;
}

void SignInService::expireAccessTokens() {
    const qint64 past = WireDate::nowUsec() - WireDate::second;
    // The minimum means that no expiry moves forward: a token with an hour left now ended a second
    // ago, and one that ended a minute ago keeps its time.
    for (AccessToken& token : m_accessTokens)
        token.expiresAtUsec = std::min(token.expiresAtUsec, past);
}

// Access tokens already issued stay valid until they expire.
void SignInService::revokeRefreshTokens() {
    m_refreshTokens.clear();
}

QString SignInService::lastCodeFor(const QString& email) const {
    // An address that does not normalise is looked up as given and finds nothing, since the keys
    // are normalised; the result is then an empty string.
    return m_lastCodes.value(normalisedEmail(email).value_or(email));
}

std::optional<HttpReply> SignInService::refuseWithoutBearer(const RecordedRequest& request) const {
    const QByteArray authorization = request.header("Authorization");
    // "Bearer " has seven characters, so a longer value is needed to hold a token. The scheme may
    // be in any case: "bearer abc" gives the token "abc".
    const bool bearer = authorization.size() > 7 &&
                        authorization.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0;
    const TokenCheck check =
        bearer ? checkAccessToken(QString::fromUtf8(authorization.mid(7).trimmed()))
               : TokenCheck::unknown;
    if (check == TokenCheck::valid)
        return std::nullopt;
    const bool expired = check == TokenCheck::expired;
    HttpReply reply =
        HttpReply::error(401, QStringLiteral("unauthenticated"),
                         expired ? QStringLiteral("The access token has expired.")
                                 : QStringLiteral("A valid bearer access token is required."));
    // The challenge lets a client tell an expired token, where a refresh can help, from a missing,
    // unknown or revoked one.
    const QByteArray challenge = expired ? "Bearer error=\"invalid_token\"" : "Bearer";
    reply.headers.append(std::pair<QByteArray, QByteArray>("WWW-Authenticate", challenge));
    return reply;
}

} // namespace vundel::standin
