#include "ui/AppearanceSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <optional>

namespace vundel {

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The portal wraps its value in one or two variants depending on its version.
QVariant unwrap(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<uint> schemeOf(const QVariant& value) {
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}
} // namespace

AppearanceSettings* AppearanceSettings::instance() {
    static QPointer<AppearanceSettings> shared;
    if (!shared)
        shared = new AppearanceSettings(QCoreApplication::instance());
    return shared;
}

AppearanceSettings::AppearanceSettings(QObject* parent) : QObject(parent) {
    const QString asked = qEnvironmentVariable("VUNDEL_APPEARANCE");
    if (asked == u"dark" || asked == u"light") {
        m_fixed = true;
        m_dark = asked == u"dark";
        return;
    }
    m_dark = qEnvironmentVariable("GTK_THEME").endsWith(QLatin1String(":dark"));
    askPortal();
}

void AppearanceSettings::setColorScheme(uint scheme) {
    if (!m_fixed)
        setDark(scheme == 1);
}

void AppearanceSettings::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit prefersDarkChanged(m_dark);
}

void AppearanceSettings::askPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Registers the library's own types, without which the slot below may never connect.
    QDBusMetaType::typeToSignature(QMetaType::fromType<QDBusVariant>());
    // No sender in the match: naming one makes the library look up its owner with a call
    // that blocks.
    bus.connect(QString(), kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &AppearanceSettings::onPortalAnswer);
}

void AppearanceSettings::onPortalAnswer(QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    QDBusPendingReply<QDBusVariant> reply = *watcher;
    // No portal, or one that does not know the key: the first guess stays.
    if (reply.isError())
        return;
    if (const std::optional<uint> scheme = schemeOf(unwrap(QVariant::fromValue(reply.value()))))
        setColorScheme(*scheme);
}

void AppearanceSettings::onSettingChanged(const QString& group, const QString& key,
                                          const QDBusVariant& value) {
    if (group != kGroup || key != kKey)
        return;
    if (const std::optional<uint> scheme = schemeOf(unwrap(value.variant())))
        setColorScheme(*scheme);
}

} // namespace vundel
