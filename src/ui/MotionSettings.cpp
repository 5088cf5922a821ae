/*
 * Combines an environment variable, read once at construction, with the desktop's animation
 * setting, which arrives through valueChanged. Either one is enough to reduce motion.
 */
#include "ui/MotionSettings.h"

#include "platform/PortalSetting.h"

#include <QCoreApplication>
#include <QPointer>

namespace vundel {

MotionSettings* MotionSettings::instance() {
    // The application object owns the instance, so the pointer turns null when that object deletes
    // it, instead of dangling.
    static QPointer<MotionSettings> shared;
    if (!shared)
        shared = new MotionSettings(new PortalSetting(QStringLiteral("org.gnome.desktop.interface"),
                                                      QStringLiteral("enable-animations")),
                                    QCoreApplication::instance());
    return shared;
}

MotionSettings::MotionSettings(DesktopSetting* animations, QObject* parent) : QObject(parent) {
    m_environment = environmentAsksReduceMotion();
    // No answer, or one that is not a bool: animations stay on.
    animations->setParent(this);
    connect(animations, &DesktopSetting::valueChanged, this, [this](const QVariant& value) {
        if (value.userType() == QMetaType::Bool)
            setDesktopAnimationsEnabled(value.toBool());
    });
}

bool MotionSettings::environmentAsksReduceMotion() {
    return qEnvironmentVariable("VUNDEL_REDUCE_MOTION") == QLatin1String("1");
}

void MotionSettings::setDesktopAnimationsEnabled(bool enabled) {
    if (m_desktopAnimations == enabled)
        return;
    // The combined answer is compared, not the setting: with the environment variable set,
    // reduceMotion() stays true whatever the desktop says, and no signal goes out.
    const bool before = reduceMotion();
    m_desktopAnimations = enabled;
    if (reduceMotion() != before)
        emit reduceMotionChanged(reduceMotion());
}

} // namespace vundel
