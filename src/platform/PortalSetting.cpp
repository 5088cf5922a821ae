#include "platform/PortalSetting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vundel {

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The portal wraps its value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

PortalSetting::PortalSetting(QString group, QString key, QObject* parent)
    : DesktopSetting(parent), m_group(std::move(group)), m_key(std::move(key)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Until the library's own types are registered, connecting a slot that takes a
    // QDBusVariant can fail without a word; asking for the type's signature registers them.
    QDBusMetaType::typeToSignature(QMetaType::fromType<QDBusVariant>());
    // No sender in the match: naming one makes the library look up its owner with a call
    // that blocks.
    bus.connect(QString(), kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    read << m_group << m_key;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &PortalSetting::onAnswer);
}

void PortalSetting::onAnswer(QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    QDBusPendingReply<QDBusVariant> reply = *watcher;
    // No portal, or one that does not know the key: nothing to say.
    if (reply.isError())
        return;
    emit valueChanged(unwrap(QVariant::fromValue(reply.value())));
}

void PortalSetting::onSettingChanged(const QString& group, const QString& key,
                                     const QDBusVariant& value) {
    if (group == m_group && key == m_key)
        emit valueChanged(unwrap(value.variant()));
}

} // namespace vundel
