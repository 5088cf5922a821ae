#pragma once

#include "model/AuthTokens.h"

#include <QByteArray>

#include <QCoroTask>

#include <optional>

namespace vundel {

/// Where the signed-in session survives restarts. Failures are silent: a
/// failed read is no session, a failed write leaves the session in memory.
class TokenStore {
public:
    virtual ~TokenStore() = default;
    virtual QCoro::Task<std::optional<AuthTokens>> loadTokens() = 0;
    virtual void saveTokens(const AuthTokens& tokens) = 0;
    virtual void deleteTokens() = 0;
};

/// The stored form: camelCase keys, "accessExpiresAt" in seconds since
/// 2001-01-01 00:00:00 UTC with the fraction kept.
QByteArray encodeTokenBlob(const AuthTokens& tokens);
std::optional<AuthTokens> decodeTokenBlob(const QByteArray& blob);

/// Keeps the tokens in memory only (tests, and desktops without a keyring).
class MemoryTokenStore : public TokenStore {
public:
    QCoro::Task<std::optional<AuthTokens>> loadTokens() override;
    void saveTokens(const AuthTokens& tokens) override { m_blob = encodeTokenBlob(tokens); }
    void deleteTokens() override { m_blob.reset(); }
    const std::optional<QByteArray>& blob() const { return m_blob; }
    void setBlob(std::optional<QByteArray> blob) { m_blob = std::move(blob); }

private:
    std::optional<QByteArray> m_blob;
};

} // namespace vundel
