/*
 * Chooses dark or light: a fixed environment value wins, otherwise the theme name gives a first
 * guess and values signalled by the portal setting replace it. Later changes go through setDark,
 * which signals only when the answer really flips.
 */
#include "ui/AppearanceSettings.h"

#include "platform/PortalSetting.h"

#include <QCoreApplication>
#include <QPointer>
#include <optional>

namespace vundel {

namespace {
// Keeps a failed conversion apart from 0, which would otherwise be taken as a preference for
// light.
std::optional<uint> schemeOf(const QVariant& value) {
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}
} // namespace

AppearanceSettings* AppearanceSettings::instance() {
    static QPointer<AppearanceSettings> shared;
    if (!shared)
        shared =
            new AppearanceSettings(new PortalSetting(QStringLiteral("org.freedesktop.appearance"),
                                                     QStringLiteral("color-scheme")),
                                   QCoreApplication::instance());
    return shared;
}

AppearanceSettings::AppearanceSettings(DesktopSetting* colorScheme, QObject* parent)
    : QObject(parent) {
    colorScheme->setParent(this);
    const QString asked = qEnvironmentVariable("VUNDEL_APPEARANCE");
    if (asked == u"dark" || asked == u"light") {
        m_fixed = true;
        m_dark = asked == u"dark";
        // Leaves before connecting, so portal values have no effect; m_fixed holds off direct
        // calls to setColorScheme as well.
        return;
    }
    m_dark = qEnvironmentVariable("GTK_THEME").endsWith(QLatin1String(":dark"));
    // No answer, or one that is not a number: the first guess stays.
    connect(colorScheme, &DesktopSetting::valueChanged, this, [this](const QVariant& value) {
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
