#pragma once

// Whether the desktop prefers a dark appearance.

#include <QObject>

namespace vundel {

class DesktopSetting;

/// VUNDEL_APPEARANCE=dark|light when set; otherwise what the desktop's settings portal
/// prefers ("color-scheme"), followed while the process runs. The portal is asked without
/// waiting (on a real desktop it may take its whole time-out to answer): until it does, the
/// environment's own hint counts (a GTK_THEME ending in ":dark"), else light.
class AppearanceSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY prefersDarkChanged)

public:
    /// The one instance, owned by the application object, following the desktop's settings
    /// portal.
    static AppearanceSettings* instance();

    /// Follows `colorScheme` (the portal's "color-scheme" as a number), which it takes as a
    /// child.
    AppearanceSettings(DesktopSetting* colorScheme, QObject* parent);

    bool prefersDark() const { return m_dark; }
    /// Whether VUNDEL_APPEARANCE fixes the appearance.
    bool isFixed() const { return m_fixed; }

    /// The portal's "color-scheme": 1 prefers dark, anything else light. Ignored while the
    /// environment fixes the appearance.
    void setColorScheme(uint scheme);

signals:
    void prefersDarkChanged(bool dark);

private:
    void setDark(bool dark);

    bool m_dark = false;
    bool m_fixed = false;
};

} // namespace vundel
