#pragma once

// The settings requests that run on after their page is gone: the profile
// picture's upload and removal, and lifting a block with the reload of the
// blocked fans after it.

#include "model/Records.h"
#include "screens/common/AreaService.h"

#include <QCoroTask>

#include <exception>
#include <optional>

namespace vundel {

class AuthModel;

class SettingsService : public AreaService {
    Q_OBJECT

public:
    explicit SettingsService(APIClient* api);

    // The profile picture. Each starts a task of its own; on success the
    // sign-in model reloads, so the account page and the sidebar follow.
    void uploadPicture(AuthModel* auth, QByteArray bytes);
    void removePicture(AuthModel* auth);
    bool isChangingPicture() const { return m_pictureRuns > 0; }

    // Blocked fans, as every view of them shares them.
    const Loadable<QList<Block>>& blocks() const { return m_blocks->value(); }
    SharedValue* blocksValue() const { return m_blocks; }
    QCoro::Task<void> loadBlocks(CancelToken cancel = {});
    /// Lifts the block, then reloads the list; a second press for the same fan
    /// while that runs (here or in the live feed) sends nothing.
    void unblock(const QString& accountId);
    ItemGuard* unblocking() const { return m_unblocking; }

signals:
    void pictureBusyChanged(bool busy);
    /// A picture change started: its view clears the error line.
    void pictureStarted();
    void pictureFailed(std::exception_ptr error);
    /// The service holds this picture now (none: removed).
    void pictureChanged(std::optional<QString> url);

    void unblockStarted();
    void unblockFailed(std::exception_ptr error);

private:
    QCoro::Task<void> runUpload(QPointer<AuthModel> auth, QByteArray bytes);
    QCoro::Task<void> runRemove(QPointer<AuthModel> auth);
    QCoro::Task<void> runUnblock(QString accountId);
    void pictureRunStarted();
    void pictureRunEnded();

    int m_pictureRuns = 0;
    SharedLoadable<QList<Block>>* m_blocks;
    QPointer<ItemGuard> m_unblocking;
};

} // namespace vundel
