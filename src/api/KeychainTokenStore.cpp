/*
 * Loads, saves and deletes one keychain item through asynchronous jobs. Saves and deletes are
 * queued as factories, and the end of one job starts the next, so one runs at a time. Loads bypass
 * that queue and start their own job at once; a load that must see an earlier save has to wait for
 * idle.
 */
#include "api/KeychainTokenStore.h"

#include "api/Cancellation.h"
#include "api/KeychainFailure.h"

#include <QCoroSignal>

#include <memory>

#include <qt6keychain/keychain.h>

namespace vundel {

namespace {
void configure(QKeychain::Job* job, const QString& key) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
}
} // namespace

KeychainTokenStore::KeychainTokenStore(QString key, QObject* parent)
    : QObject(parent), m_key(std::move(key)) {}

QCoro::Task<std::optional<AuthTokens>> KeychainTokenStore::loadTokens() {
    // Not deleted by itself: a waiting coroutine is never resumed from a job
    // that deletes itself when it finishes.
    std::unique_ptr<QKeychain::ReadPasswordJob> job(
        new QKeychain::ReadPasswordJob(QString::fromLatin1(kService)));
    configure(job.get(), m_key);
    // Undoes what configure() set: the unique_ptr owns this job, and its error and data are read
    // after the wait.
    job->setAutoDelete(false);
    SignalRace finished;
    QObject::connect(job.get(), &QKeychain::Job::finished, &finished, &SignalRace::fire);
    job->start();
    co_await qCoro(&finished, &SignalRace::fired);
    reportKeychainFailure("read", job->error(), job->errorString());
    if (job->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return decodeTokenBlob(job->binaryData());
}

void KeychainTokenStore::saveTokens(const AuthTokens& tokens) {
    // Encoded at the call, so the job writes these tokens however long it waits.
    const QByteArray blob = encodeTokenBlob(tokens);
    enqueue([blob, key = m_key] {
        auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
        configure(job, key);
        job->setBinaryData(blob);
        return job;
    });
}

void KeychainTokenStore::deleteTokens() {
    enqueue([key = m_key] {
        auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kService));
        configure(job, key);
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
        // Cleared before the signal, so a slot on idle sees isBusy() false and can enqueue again.
        m_running = false;
        emit idle();
        return;
    }
    m_running = true;
    QKeychain::Job* job = m_pending.front()();
    m_pending.pop_front();
    // Queued, so the next job starts from the event loop once this one's signal has returned. The
    // logging connection below is direct and therefore runs first, while the job still exists.
    connect(job, &QKeychain::Job::finished, this, &KeychainTokenStore::startNext,
            Qt::QueuedConnection);
    connect(job, &QKeychain::Job::finished, this, [](QKeychain::Job* done) {
        const bool removal = qobject_cast<QKeychain::DeletePasswordJob*>(done);
        reportKeychainFailure(removal ? "delete" : "save", done->error(), done->errorString());
    });
    job->start();
}

} // namespace vundel
