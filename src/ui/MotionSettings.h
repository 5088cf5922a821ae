#pragma once

// Whether the user asked for less motion.

#include <QObject>
#include <QPointer>

namespace vundel {

class DesktopSetting;

/// On when VUNDEL_REDUCE_MOTION=1 is set, or when the desktop's settings
/// portal says animations are turned off; off otherwise. The portal is asked
/// once, without waiting, and followed while the process runs.
class MotionSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    /// The one instance, owned by the application object, following the desktop's settings
    /// portal.
    static MotionSettings* instance();

    /// Follows `animations` (whether the desktop animates: a bool), which it takes as a child.
    MotionSettings(DesktopSetting* animations, QObject* parent);

    bool reduceMotion() const { return m_environment || !m_desktopAnimations; }

    /// Whether VUNDEL_REDUCE_MOTION=1 is set now.
    static bool environmentAsksReduceMotion();

    /// The desktop's "enable-animations" setting; also how the portal's answers arrive.
    void setDesktopAnimationsEnabled(bool enabled);

signals:
    void reduceMotionChanged(bool reduceMotion);

private:
    bool m_environment = false;
    bool m_desktopAnimations = true;
};

} // namespace vundel
