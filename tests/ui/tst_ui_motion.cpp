// Reduce Motion and the dark appearance read from the desktop's settings portal: a stand-in
// portal on a private session bus answers (the appearance only after a while) and then
// changes its mind.

#include "platform/DesktopSetting.h"
#include "ui/AppearanceSettings.h"
#include "ui/MotionSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vundel;

/// The one method and signal of the settings portal that the client uses.
class SettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool animations = false;
    int reads = 0;

    uint colorScheme = 1;
    int appearanceReads = 0;

    void change(const QString& group, const QString& key, bool value) {
        emit SettingChanged(group, key, QDBusVariant(value));
    }
    void changeScheme(uint scheme) {
        emit SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(scheme));
    }

public slots:
    // The portal wraps the value twice.
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group == QLatin1String("org.freedesktop.appearance") &&
            key == QLatin1String("color-scheme")) {
            // A portal that takes its time: the answer comes well after the call.
            ++appearanceReads;
            setDelayedReply(true);
            const QDBusMessage call = message();
            QDBusConnection bus = connection();
            const uint scheme = colorScheme;
            QTimer::singleShot(500, this, [call, bus, scheme]() mutable {
                bus.send(call.createReply(
                    QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(scheme))))));
            });
            return {};
        }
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

    void appearanceFollowsThePortalWithoutWaitingForIt() {
        qunsetenv("VUNDEL_APPEARANCE");
        qunsetenv("GTK_THEME");
        AppearanceSettings* appearance = AppearanceSettings::instance();
        // Asked, not waited for: light until the answer (dark) comes.
        QCOMPARE(m_portal.appearanceReads, 0);
        QVERIFY(!appearance->prefersDark());
        QVERIFY(!appearance->isFixed());
        QSignalSpy changes(appearance, &AppearanceSettings::prefersDarkChanged);
        QVERIFY(changes.wait(10000));
        QCOMPARE(m_portal.appearanceReads, 1);
        QVERIFY(appearance->prefersDark());

        // Later changes of the desktop follow; other settings are none of its business.
        m_portal.change("org.gnome.desktop.interface", "enable-animations", true);
        m_portal.changeScheme(2);
        QVERIFY(changes.wait(10000));
        QCOMPARE(changes.size(), 2);
        QVERIFY(!appearance->prefersDark());
        m_portal.changeScheme(1);
        QVERIFY(changes.wait(10000));
        QVERIFY(appearance->prefersDark());
        // No preference reads as light.
        m_portal.changeScheme(0);
        QVERIFY(changes.wait(10000));
        QVERIFY(!appearance->prefersDark());
    }

    void followsTheSettingItIsGiven() {
        auto* animations = new DesktopSetting;
        MotionSettings motion(animations, nullptr);
        QCOMPARE(animations->parent(), &motion);
        QSignalSpy changes(&motion, &MotionSettings::reduceMotionChanged);
        // Not a bool: nothing changes.
        emit animations->valueChanged(QStringLiteral("false"));
        QVERIFY(!motion.reduceMotion());
        emit animations->valueChanged(false);
        QVERIFY(motion.reduceMotion());
        emit animations->valueChanged(true);
        QVERIFY(!motion.reduceMotion());
        QCOMPARE(changes.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMotion)
#include "tst_ui_motion.moc"
