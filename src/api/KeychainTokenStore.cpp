#include "KeychainTokenStore.h"

#include "Cancellation.h"

#include <QCoroSignal>

#include <memory>

#include <qt6keychain/keychain.h>

namespace vundel {

namespace {
void configure(QKeychain::Job* job) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(KeychainTokenStore::kKey));
}
} // namespace

KeychainTokenStore::KeychainTokenStore(QObject* parent) : QObject(parent) {}

QCoro::Task<std::optional<AuthTokens>> KeychainTokenStore::loadTokens() {
    // Not deleted by itself: a waiting coroutine is never resumed from a job
    // that deletes itself when it finishes.
    std::unique_ptr<QKeychain::ReadPasswordJob> job(
        new QKeychain::ReadPasswordJob(QString::fromLatin1(kService)));
    configure(job.get());
    job->setAutoDelete(false);
    SignalRace finished;
    QObject::connect(job.get(), &QKeychain::Job::finished, &finished, &SignalRace::fire);
    job->start();
    co_await qCoro(&finished, &SignalRace::fired);
    if (job->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return decodeTokenBlob(job->binaryData());
}

void KeychainTokenStore::saveTokens(const AuthTokens& tokens) {
    const QByteArray blob = encodeTokenBlob(tokens);
    enqueue([blob] {
        auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
        configure(job);
        job->setBinaryData(blob);
        return job;
    });
}

void KeychainTokenStore::deleteTokens() {
    enqueue([] {
        auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kService));
        configure(job);
        return job;
    });
}

void KeychainTokenStore::enqueue(std::function<QKeychain::Job*()> makeJob) {
    m_pending.push_back(std::move(makeJob));
    if (!m_running)
        startNext();
}

void KeychainTokenStore::startNext() {
    if (m_pending.empty()) {
        m_running = false;
        emit idle();
        return;
    }
    m_running = true;
    QKeychain::Job* job = m_pending.front()();
    m_pending.pop_front();
    connect(job, &QKeychain::Job::finished, this, &KeychainTokenStore::startNext,
            Qt::QueuedConnection);
    job->start();
}

} // namespace vundel
