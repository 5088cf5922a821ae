/*
 * Talks to the desktop's notification server over D-Bus. present sends a notification and, once
 * the server replies with its id, files userInfo under that id in m_shown. Later signals from the
 * server look the id up: the default action emits tapped with the stored data, and a close
 * discards it. Authorization is judged by whether the server answers a plain query.
 */
#include "platform/FreedesktopNotifications.h"

#include "platform/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <QCoroDBusPendingCall>

namespace vundel {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}
} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : NotificationCenter(parent), m_bus(std::move(bus)) {
    // Subscribed in the constructor, before present can run, so that early signals are not missed.
    // The SLOT text is matched at run time, so it must follow the slots' names and argument types.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

QCoro::Task<AuthorizationStatus> FreedesktopNotifications::authorizationStatus() {
    // Waits up to 5000 ms; an error or timeout is not a ReplyMessage and so counts as denied.
    QDBusPendingCall pending = m_bus.asyncCall(call(QStringLiteral("GetServerInformation")), 5000);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage ? AuthorizationStatus::authorized
                                                         : AuthorizationStatus::denied;
}

QCoro::Task<bool> FreedesktopNotifications::requestAuthorization() {
    // The desktop asks nobody: a server that answers is permission.
    const AuthorizationStatus status = co_await authorizationStatus();
    co_return status == AuthorizationStatus::authorized;
}

void FreedesktopNotifications::registerForRemoteNotifications() {
    // Deferred to the event loop, so the signal comes after this call returns, and not at all if
    // the object is destroyed first.
    QTimer::singleShot(0, this, &NotificationCenter::registrationFailed);
}

QStringList FreedesktopNotifications::settingsCommand() {
    const QList<QStringList> known{
        {QStringLiteral("gnome-control-center"), QStringLiteral("notifications")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_notifications")},
        {QStringLiteral("xfce4-notifyd-config")},
        {QStringLiteral("mate-notification-properties")},
    };
    // An entry is a program followed by its arguments; list order decides when several are
    // installed.
    for (const QStringList& command : known) {
        if (!QStandardPaths::findExecutable(command.front()).isEmpty())
            return command;
    }
    return {};
}

void FreedesktopNotifications::openSystemSettings() {
    const QStringList command = settingsCommand();
    if (!command.isEmpty())
        QProcess::startDetached(command.front(), command.mid(1));
}

void FreedesktopNotifications::present(const QString& title, const QString& body,
                                       const QVariantMap& userInfo) {
    QDBusMessage message = call(QStringLiteral("Notify"));
    // The 0 asks for a new notification instead of replacing one, and -1 leaves the expiry to the
    // server. The uint and int casts fix the D-Bus argument types. Actions go in pairs of key and
    // label.
    message << QStringLiteral("VUNDEL Business") << uint(0) << QStringLiteral("vundel-business")
            << title << body << QStringList{QStringLiteral("default"), QStringLiteral("Open")}
            << QVariantMap{} << int(-1);
    QDBusPendingCall pending = m_bus.asyncCall(message);
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, userInfo](QDBusPendingCallWatcher* w) {
                QDBusPendingReply<uint> reply = *w;
                if (reply.isValid())
                    m_shown.insert(reply.value(), userInfo);
                else
                    qCWarning(lcPlatform) << "Notification not shown:" << reply.error().message();
                w->deleteLater();
            });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& action) {
    // The signal can concern another application's notification, so an id missing from m_shown is
    // ignored.
    if (!m_shown.contains(id) || action != u"default")
        return;
    // take also removes the entry, so a second action on the same id emits nothing.
    emit tapped(m_shown.take(id));
}

void FreedesktopNotifications::onClosed(uint id, uint) {
    m_shown.remove(id);
}

} // namespace vundel
