#pragma once

#include "platform/Desktop.h"

#include <QDBusConnection>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>

namespace vundel {

/// The real desktop: the application's state from Qt, the badge through the
/// launcher entry protocol (com.canonical.Unity.LauncherEntry), which docks
/// that do not listen simply ignore. The application is in front while one of
/// its windows has the focus. A burst of badge changes sends one update.
class QtDesktop : public Desktop {
    Q_OBJECT
public:
    explicit QtDesktop(QString desktopFileName = QStringLiteral("vundel-business.desktop"),
                       QDBusConnection bus = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);
    /// Sends a badge change still waiting.
    ~QtDesktop() override;

    bool isApplicationActive() const override;
    void setBadgeCount(std::optional<qint64> count) override;

    std::optional<qint64> badgeCount() const { return m_count; }

signals:
    void badgeCountChanged(std::optional<qint64> count);

private:
    void sendBadge();

    QString m_appUri;
    QTimer m_badgeTimer;
    QPointer<QWindow> m_focus;
    QDBusConnection m_bus;
    std::optional<qint64> m_count;
};

} // namespace vundel
