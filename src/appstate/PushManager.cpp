/*
 * Runs notification permission, device registration and the pending path. refreshAuthorization
 * settles the permission and asks the center to register; the center's registered signal then
 * brings the token to didRegister, which passes it to the server when signed in.
 */
#include "appstate/PushManager.h"

#include "appstate/Logging.h"

namespace vundel {

PushManager::PushManager(NotificationCenter* center, APIClient* api, QObject* parent)
    : QObject(parent), m_center(center), m_api(api) {
    connect(center, &NotificationCenter::registered, this, &PushManager::didRegister);
}

void PushManager::setStatus(AuthorizationStatus status) {
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void PushManager::setPendingPath(const std::optional<QString>& path) {
    if (m_pendingPath == path)
        return;
    m_pendingPath = path;
    emit pendingPathChanged();
}

QCoro::Task<void> PushManager::refreshAuthorization() {
    // Either object may be destroyed while the coroutine is suspended, so both pointers are
    // checked again after each wait, before any member is touched.
    QPointer<PushManager> self(this);
    QPointer<NotificationCenter> center = m_center;
    if (!center)
        co_return;
    const AuthorizationStatus current = co_await center->authorizationStatus();
    if (!self || !center)
        co_return;
    setStatus(current);
    if (m_status == AuthorizationStatus::notDetermined) {
        bool granted = false;
        // A request that throws leaves granted false and so ends as denied.
        try {
            granted = co_await center->requestAuthorization();
        } catch (...) {
        }
        if (!self || !center)
            co_return;
        setStatus(granted ? AuthorizationStatus::authorized : AuthorizationStatus::denied);
    }
    if (m_status == AuthorizationStatus::authorized || m_status == AuthorizationStatus::provisional)
        center->registerForRemoteNotifications();
}

QString PushManager::tokenText(const QByteArray& deviceToken) {
    return QString::fromLatin1(deviceToken.toHex());
}

void PushManager::didRegister(const QByteArray& deviceToken) {
    m_token = tokenText(deviceToken);
    // While signed out the token is only kept; a later registered signal gets another chance to
    // send it.
    if (m_api && m_api->isSignedIn())
        sendDevice(m_api, *m_token);
}

// Static, with its own copies of client and token, so it can finish after the manager is gone.
QCoro::Task<void> PushManager::sendDevice(QPointer<APIClient> api, QString token) {
    if (!api)
        co_return;
    try {
        co_await api->registerPushDevice(token);
    } catch (...) {
        qCWarning(lcAppState,
                  "Push device registration failed; the next permission refresh tries again");
    }
}

void PushManager::openSystemSettings() {
    if (m_center)
        m_center->openSystemSettings();
}

} // namespace vundel
