#pragma once

// One value of the desktop's settings portal, read without waiting and followed after.

#include "platform/DesktopSetting.h"

#include <QString>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace vundel {

/// Asks the portal for `group`/`key` on the session bus without blocking and announces the
/// answer, then every later change of it. Without a bus or a portal it says nothing.
class PortalSetting : public DesktopSetting {
    Q_OBJECT

public:
    PortalSetting(QString group, QString key, QObject* parent = nullptr);

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void onAnswer(QDBusPendingCallWatcher* watcher);

    QString m_group;
    QString m_key;
};

} // namespace vundel
