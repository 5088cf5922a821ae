#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

namespace vundel {

enum class AuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

/// The desktop's notifications as the push layer sees them: permission,
/// remote registration, local presentation and taps.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<AuthorizationStatus> authorizationStatus() = 0;
    /// Asks for alerts, sounds and badges; true when allowed.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    /// Ends in `registered` with a device token, or in `registrationFailed`.
    virtual void registerForRemoteNotifications() = 0;
    virtual void openSystemSettings() = 0;
    /// Shows a notification; a tap on it comes back as `tapped` with `userInfo`.
    virtual void present(const QString& title, const QString& body,
                         const QVariantMap& userInfo) = 0;

signals:
    void registered(const QByteArray& deviceToken);
    void registrationFailed();
    void tapped(const QVariantMap& userInfo);
};

} // namespace vundel
