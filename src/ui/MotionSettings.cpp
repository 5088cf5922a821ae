#include "ui/MotionSettings.h"

#include <QCoreApplication>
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
const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

// The portal wraps its value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

MotionSettings* MotionSettings::instance() {
    static QPointer<MotionSettings> shared;
    if (!shared)
        shared = new MotionSettings(QCoreApplication::instance());
    return shared;
}

MotionSettings::MotionSettings(QObject* parent) : QObject(parent) {
    m_environment = environmentAsksReduceMotion();
    askPortal();
}

bool MotionSettings::environmentAsksReduceMotion() {
    return qEnvironmentVariable("VUNDEL_REDUCE_MOTION") == QLatin1String("1");
}

void MotionSettings::setDesktopAnimationsEnabled(bool enabled) {
    if (m_desktopAnimations == enabled)
        return;
    const bool before = reduceMotion();
    m_desktopAnimations = enabled;
    if (reduceMotion() != before)
        emit reduceMotionChanged(reduceMotion());
}

void MotionSettings::askPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Until the library's own types are registered, connecting a slot that
    // takes a QDBusVariant can fail without a word; asking for the type's
    // signature registers them.
    QDBusMetaType::typeToSignature(QMetaType::fromType<QDBusVariant>());
    // No sender in the match: naming one makes the library look up its owner
    // with a call that blocks.
    bus.connect(QString(), kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &MotionSettings::onPortalAnswer);
}

void MotionSettings::onPortalAnswer(QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    QDBusPendingReply<QDBusVariant> reply = *watcher;
    // No portal, or one that does not know the key: animations stay on.
    if (reply.isError())
        return;
    const QVariant value = unwrap(QVariant::fromValue(reply.value()));
    if (value.userType() == QMetaType::Bool)
        setDesktopAnimationsEnabled(value.toBool());
}

void MotionSettings::onSettingChanged(const QString& group, const QString& key,
                                      const QDBusVariant& value) {
    if (group != kGroup || key != kKey)
        return;
    const QVariant v = unwrap(value.variant());
    if (v.userType() == QMetaType::Bool)
        setDesktopAnimationsEnabled(v.toBool());
}

} // namespace vundel
