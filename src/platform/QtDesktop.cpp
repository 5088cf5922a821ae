#include "platform/QtDesktop.h"

#include <QDBusMessage>
#include <QGuiApplication>

namespace vundel {

QtDesktop::QtDesktop(QString desktopFileName, QDBusConnection bus, QObject* parent)
    : Desktop(parent), m_appUri(QStringLiteral("application://") + desktopFileName),
      m_bus(std::move(bus)) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        emit applicationBecameActive();
                });
    }
}

bool QtDesktop::isApplicationActive() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void QtDesktop::setBadgeCount(std::optional<qint64> count) {
    m_count = count;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/vundel"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties{{QStringLiteral("count"), count.value_or(0)},
                           {QStringLiteral("count-visible"), count.has_value()}};
    signal << m_appUri << properties;
    m_bus.send(signal);
    emit badgeCountChanged(count);
}

} // namespace vundel
