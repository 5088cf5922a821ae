/*
 * Turns the signed-in tokens into a compact JSON blob and back, shifting the expiry between Unix
 * milliseconds and seconds counted from 2001. The in-memory store keeps the blob, not the tokens,
 * so each load decodes it again.
 */
#include "api/TokenStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vundel {

namespace {
// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double kReferenceEpoch = 978307200.0;
} // namespace

QByteArray encodeTokenBlob(const AuthTokens& tokens) {
    QJsonObject o;
    o.insert("accessToken", tokens.accessToken);
    o.insert("refreshToken", tokens.refreshToken);
    // Milliseconds become fractional seconds: 978307200500 ms is stored as 0.5, and a time before
    // 2001 comes out negative.
    o.insert("accessExpiresAt",
             double(tokens.accessExpiresAt.toMSecsSinceEpoch()) / 1000.0 - kReferenceEpoch);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<AuthTokens> decodeTokenBlob(const QByteArray& blob) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(blob, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue access = o.value("accessToken");
    const QJsonValue refresh = o.value("refreshToken");
    const QJsonValue expires = o.value("accessExpiresAt");
    // An absent key reads as undefined and fails here like a wrong type, so a partial blob gives
    // no tokens.
    if (!access.isString() || !refresh.isString() || !expires.isDouble())
        return std::nullopt;
    // Rounded below, since cutting off could lose a millisecond to floating-point error.
    const double seconds = expires.toDouble() + kReferenceEpoch;
    return AuthTokens{
        access.toString(), refresh.toString(),
        QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC)};
}

QCoro::Task<std::optional<AuthTokens>> MemoryTokenStore::loadTokens() {
    if (!m_blob)
        co_return std::nullopt;
    co_return decodeTokenBlob(*m_blob);
}

} // namespace vundel
