#pragma once

#include "api/APIClient.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace vundel {

/// Notification permission, the device token, and the path of the last
/// tapped notification until the main window can open it.
class PushManager : public QObject {
    Q_OBJECT

public:
    PushManager(NotificationCenter* center, APIClient* api, QObject* parent = nullptr);

    AuthorizationStatus status() const { return m_status; }
    const std::optional<QString>& pendingPath() const { return m_pendingPath; }
    const std::optional<QString>& token() const { return m_token; }

    void setPendingPath(const std::optional<QString>& path);

    /// Reads the permission, asks once when undecided, and registers the
    /// device while allowed; never fails.
    QCoro::Task<void> refreshAuthorization();
    /// A device token from the push service: kept, and sent while signed in.
    void didRegister(const QByteArray& deviceToken);
    void openSystemSettings();

    /// Two lowercase hexadecimal digits per byte.
    static QString tokenText(const QByteArray& deviceToken);

signals:
    void statusChanged();
    void pendingPathChanged();

private:
    void setStatus(AuthorizationStatus status);
    static QCoro::Task<void> sendDevice(QPointer<APIClient> api, QString token);

    QPointer<NotificationCenter> m_center;
    QPointer<APIClient> m_api;
    AuthorizationStatus m_status = AuthorizationStatus::notDetermined;
    std::optional<QString> m_pendingPath;
    std::optional<QString> m_token;
};

} // namespace vundel
