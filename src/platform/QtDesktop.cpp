#include "platform/QtDesktop.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QWindow>

namespace vundel {

namespace {

// Badge changes closer together than this reach the launcher as one.
constexpr std::chrono::milliseconds kBadgeCoalescing(100);

bool someWindowHasFocus() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::focusWindow() != nullptr;
}

} // namespace

QtDesktop::QtDesktop(QString desktopFileName, QDBusConnection bus, QObject* parent)
    : Desktop(parent), m_appUri(QStringLiteral("application://") + desktopFileName),
      m_bus(std::move(bus)) {
    m_badgeTimer.setSingleShot(true);
    m_badgeTimer.setInterval(kBadgeCoalescing);
    connect(&m_badgeTimer, &QTimer::timeout, this, &QtDesktop::sendBadge);
    // Qt's application state stays "active" once the last window is deleted (no focus-out
    // comes for it): the focus tells when the user is in the app.
    // A window deleted with the focus says nothing either: the guard of the last focus
    // window empties with it.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_focus = QGuiApplication::focusWindow();
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            const bool back = window && !m_focus;
            m_focus = window;
            if (back)
                emit applicationBecameActive();
        });
    }
}

QtDesktop::~QtDesktop() {
    if (m_badgeTimer.isActive())
        sendBadge();
}

bool QtDesktop::isApplicationActive() const {
    return someWindowHasFocus();
}

void QtDesktop::setBadgeCount(std::optional<qint64> count) {
    m_count = count;
    if (!m_badgeTimer.isActive())
        m_badgeTimer.start();
    emit badgeCountChanged(count);
}

void QtDesktop::sendBadge() {
    const std::optional<qint64> count = m_count;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/vundel"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties{{QStringLiteral("count"), count.value_or(0)},
                           {QStringLiteral("count-visible"), count.has_value()}};
    signal << m_appUri << properties;
    m_bus.send(signal);
}

} // namespace vundel
