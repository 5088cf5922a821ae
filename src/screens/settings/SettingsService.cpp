/*
 * Runs the picture and unblocking requests as coroutines that report through signals. The public
 * methods check their preconditions, announce the start and launch a run* task whose result they
 * drop; a QCoro task starts at once and goes on without its handle. Each task takes a Run from
 * begin() and a QPointer to the service: if the service is gone it stops, and if only the Run has
 * lapsed it skips the result signals but still does its closing bookkeeping. Errors are kept in an
 * exception_ptr, because co_await is not allowed inside a catch block.
 */
#include "screens/settings/SettingsService.h"

#include "api/AuthModel.h"
#include "ui/ImageTools.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingsService, "vundel.screens.settings.service")

namespace vundel {

namespace {
const QString kBlocksKey = QStringLiteral("blocks");
} // namespace

// The guard of UnblockingFans is used when that service exists, so both places refuse the same fan
// together; otherwise this object owns a guard of its own. A shared guard may be destroyed
// earlier, hence the QPointer and the null checks before its use.
SettingsService::SettingsService(APIClient* api)
    : AreaService(api), m_blocks(new SharedLoadable<QList<Block>>(this, kBlocksKey)),
      m_unblocking(AreaService::of<UnblockingFans>(api)
                       ? AreaService::of<UnblockingFans>(api)->guard()
                       : new ItemGuard(this)) {}

// Counts overlapping runs. With two of them, busy turns true as the count goes 0 to 1, stays
// silent from 1 to 2, and turns false only when the last run takes it from 1 to 0. pictureStarted
// is sent for both.
void SettingsService::pictureRunStarted() {
    if (m_pictureRuns++ == 0)
        emit pictureBusyChanged(true);
    emit pictureStarted();
}

// Must be matched with one earlier pictureRunStarted(), or the busy state goes wrong.
void SettingsService::pictureRunEnded() {
    if (--m_pictureRuns == 0)
        emit pictureBusyChanged(false);
}

void SettingsService::uploadPicture(AuthModel* auth, QByteArray bytes) {
    if (!auth || !api())
        return;
    pictureRunStarted();
    runUpload(auth, std::move(bytes));
}

QCoro::Task<void> SettingsService::runUpload(QPointer<AuthModel> auth, QByteArray bytes) {
    const Run run = begin();
    QPointer<SettingsService> self(this);
    QPointer<APIClient> client = api();
    std::exception_ptr error;
    QByteArray jpeg;
    try {
        jpeg = co_await ImageTools::prepareAvatar(bytes);
    } catch (...) {
        error = std::current_exception();
    }
    // A picture that could not be prepared sends no request; its error goes to pictureFailed like
    // a failed upload.
    if (!error && run) {
        std::optional<QString> url;
        try {
            url = co_await client->uploadAvatar(jpeg, QByteArrayLiteral("image/jpeg"));
        } catch (...) {
            error = std::current_exception();
        }
        if (!error && run) {
            emit self->pictureChanged(url);
            if (auth)
                co_await auth->reload();
        }
    }
    if (!self)
        co_return;
    if (error && run) {
        qCWarning(lcSettingsService) << "changing the profile picture failed";
        emit self->pictureFailed(error);
    }
    self->pictureRunEnded();
}

void SettingsService::removePicture(AuthModel* auth) {
    if (!auth || !api())
        return;
    pictureRunStarted();
    runRemove(auth);
}

QCoro::Task<void> SettingsService::runRemove(QPointer<AuthModel> auth) {
    const Run run = begin();
    QPointer<SettingsService> self(this);
    QPointer<APIClient> client = api();
    std::exception_ptr error;
    try {
        co_await client->deleteAvatar();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error && run) {
        emit self->pictureChanged(std::nullopt);
        if (auth)
            co_await auth->reload();
    }
    if (!self)
        co_return;
    if (error && run) {
        qCWarning(lcSettingsService) << "removing the profile picture failed";
        emit self->pictureFailed(error);
    }
    self->pictureRunEnded();
}

// Refreshes the shared value, so whoever reads blocks() sees the result. Without a client it
// finishes at once and leaves the value alone.
QCoro::Task<void> SettingsService::loadBlocks(CancelToken cancel) {
    if (QPointer<APIClient> client = api())
        co_await m_blocks->refresh(client->fetchBlocks(std::move(cancel)));
}

void SettingsService::unblock(const QString& accountId) {
    // take() has to come last: it marks the fan as busy, and after an early return no task would
    // run to release the mark.
    if (!api() || !m_unblocking || !m_unblocking->take(accountId))
        return;
    emit unblockStarted();
    runUnblock(accountId);
}

QCoro::Task<void> SettingsService::runUnblock(QString accountId) {
    const Run run = begin();
    QPointer<SettingsService> self(this);
    QPointer<APIClient> client = api();
    std::exception_ptr error;
    try {
        co_await client->unblockFan(accountId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (run) {
        if (error) {
            qCWarning(lcSettingsService) << "lifting a block failed";
            emit self->unblockFailed(error);
        } else {
            // Held until the list shows the fan gone, so the row cannot be pressed again.
            co_await self->loadBlocks();
            // The reload suspended again, so the service may have gone meanwhile.
            if (!self)
                co_return;
        }
    }
    // Also reached after a failure or a lapsed Run; otherwise the fan would stay marked and could
    // not be unblocked again.
    if (self->m_unblocking)
        self->m_unblocking->release(accountId);
}

} // namespace vundel
