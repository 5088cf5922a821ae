#pragma once

// One of the desktop's own settings (the appearance, whether things move), reduced to what the
// look needs.

#include <QObject>
#include <QVariant>

namespace vundel {

/// Announces the setting's value once it is known, then every later change of it. Says nothing
/// where the desktop has no such setting.
class DesktopSetting : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// The value as the desktop gives it, out of any wrappers.
    void valueChanged(const QVariant& value);
};

} // namespace vundel
