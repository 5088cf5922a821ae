#pragma once

#include "platform/Desktop.h"

#include <QDBusConnection>
#include <QString>

namespace vundel {

/// The real desktop: the application's state from Qt, the badge through the
/// launcher entry protocol (com.canonical.Unity.LauncherEntry), which docks
/// that do not listen simply ignore.
class QtDesktop : public Desktop {
    Q_OBJECT
public:
    explicit QtDesktop(QString desktopFileName = QStringLiteral("vundel-business.desktop"),
                       QDBusConnection bus = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);

    bool isApplicationActive() const override;
    void setBadgeCount(std::optional<qint64> count) override;

    std::optional<qint64> badgeCount() const { return m_count; }

signals:
    void badgeCountChanged(std::optional<qint64> count);

private:
    QString m_appUri;
    QDBusConnection m_bus;
    std::optional<qint64> m_count;
};

} // namespace vundel
