#pragma once

#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QHash>

namespace vundel {

/// Notifications through org.freedesktop.Notifications on the session bus.
/// Allowed when a notification server answers, refused when none does. The
/// Linux desktop has no remote push service, so remote registration fails.
class FreedesktopNotifications : public NotificationCenter {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                      QObject* parent = nullptr);

    QCoro::Task<AuthorizationStatus> authorizationStatus() override;
    QCoro::Task<bool> requestAuthorization() override;
    void registerForRemoteNotifications() override;
    void openSystemSettings() override;
    void present(const QString& title, const QString& body, const QVariantMap& userInfo) override;

    /// The desktop's own notification settings, first one installed wins.
    static QStringList settingsCommand();

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QHash<uint, QVariantMap> m_shown;
};

} // namespace vundel
