#include "ui/AppearanceSettings.h"

#include "ui/PortalSetting.h"

#include <QCoreApplication>
#include <QPointer>
#include <optional>

namespace vundel {

namespace {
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
    // No portal, or one that does not know the key: the first guess stays.
    auto* portal = new PortalSetting(QStringLiteral("org.freedesktop.appearance"),
                                     QStringLiteral("color-scheme"), this);
    connect(portal, &PortalSetting::valueChanged, this, [this](const QVariant& value) {
        if (const std::optional<uint> scheme = schemeOf(value))
            setColorScheme(*scheme);
    });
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

} // namespace vundel
