#pragma once

#include "api/TokenStore.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace QKeychain {
class Job;
}

namespace vundel {

/// The session in the desktop's Secret Service: one item, service
/// "com.korbitan.vundel.performer", key "auth-session". Never falls back to
/// a plain-text store. Writes and deletes run one after another in the order
/// asked, so a sign-out's delete cannot be overtaken by an earlier save.
class KeychainTokenStore : public QObject, public TokenStore {
    Q_OBJECT
public:
    static constexpr auto kService = "com.korbitan.vundel.performer";
    static constexpr auto kKey = "auth-session";

    /// `key` other than the default keeps a separate session (the demo profile).
    explicit KeychainTokenStore(QString key = QString::fromLatin1(kKey), QObject* parent = nullptr);

    QCoro::Task<std::optional<AuthTokens>> loadTokens() override;
    void saveTokens(const AuthTokens& tokens) override;
    void deleteTokens() override;

    /// True while writes or deletes are still under way.
    bool isBusy() const { return m_running || !m_pending.empty(); }

signals:
    void idle();

private:
    void enqueue(std::function<QKeychain::Job*()> makeJob);
    void startNext();

    QString m_key;
    std::deque<std::function<QKeychain::Job*()>> m_pending;
    bool m_running = false;
};

} // namespace vundel
