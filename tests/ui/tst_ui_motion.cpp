// Reduce Motion read from the desktop's settings portal: a stand-in portal on
// a private session bus answers and then changes its mind.

#include "ui/MotionSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;

/// The one method and signal of the settings portal that the client uses.
class SettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool animations = false;
    int reads = 0;

    void change(const QString& group, const QString& key, bool value) {
        emit SettingChanged(group, key, QDBusVariant(value));
    }

public slots:
    // The portal wraps the value twice.
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads;
        if (group == QLatin1String("org.gnome.desktop.interface") &&
            key == QLatin1String("enable-animations"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QStringLiteral("?"))));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

class TestMotion : public QObject {
    Q_OBJECT

private:
    SettingsPortal m_portal;

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a private session bus (run through dbus-run-session)");
        qunsetenv("VUNDEL_REDUCE_MOTION");
        // The portal is a peer of its own on the bus, as on a desktop.
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerObject("/org/freedesktop/portal/desktop", &m_portal,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService("org.freedesktop.portal.Desktop"));
    }

    void followsThePortal() {
        // Asked once at start, without waiting: animations are on until it answers.
        MotionSettings* motion = MotionSettings::instance();
        QSignalSpy changes(motion, &MotionSettings::reduceMotionChanged);
        QVERIFY(!motion->reduceMotion());
        QVERIFY(changes.wait(10000));
        QCOMPARE(m_portal.reads, 1);
        QVERIFY(motion->reduceMotion());

        // Another setting changing is none of its business.
        m_portal.change("org.gnome.desktop.interface", "color-scheme", true);
        m_portal.change("org.gnome.desktop.interface", "enable-animations", true);
        QVERIFY(changes.wait(10000));
        QCOMPARE(changes.size(), 2);
        QVERIFY(!motion->reduceMotion());

        m_portal.change("org.gnome.desktop.interface", "enable-animations", false);
        QVERIFY(changes.wait(10000));
        QVERIFY(motion->reduceMotion());
    }
};

QTEST_GUILESS_MAIN(TestMotion)
#include "tst_ui_motion.moc"
