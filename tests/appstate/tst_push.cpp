// Notification permission, the device token, presentation while in front and
// taps; the D-Bus notification layer and the launcher badge on a real bus.

#include "ClientHarness.h"
#include "FakeNotifications.h"
#include "appstate/AppDelegate.h"
#include "appstate/PushManager.h"
#include "platform/FreedesktopNotifications.h"
#include "platform/QtDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace vundel;
using namespace vundel::testing;

// Exercises notifications from the centre's signals through PushManager and AppDelegate, first
// against FakeNotifications and a ClientHarness, then against FreedesktopNotifications and
// QtDesktop on the session bus. The first group sets fields on the fake or emits its signals, and
// reads the outcome from the manager, the fake's counters or the recorded requests. The bus tests
// open a second, named connection to play the other side, so messages really cross the bus and
// results are waited for with the event loop running. Each such connection is dropped by its name
// at the end of its test.
Q_DECLARE_METATYPE(AuthorizationStatus)

namespace {

/// A notification server of our own on its own bus connection.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Summaries in order of arrival. The size after an append is also the id handed out, so the
    // first notification gets id 1.
    QList<QString> titles;

public slots:
    // QtDBus sends the return value first and the non-const references after it, so the reply is
    // four strings: "fake", "test", "1", "1.2".
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& spec) {
        vendor = "test";
        version = "1";
        spec = "1.2";
        return "fake";
    }
    // QtDBus finds the slot by the types of the incoming arguments, so all eight parameters must
    // stay, named or not. The second, an id to replace, is ignored: each call adds a title and
    // yields a new id.
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString& summary,
                             const QString&, const QStringList&, const QVariantMap&, int) {
        titles.push_back(summary);
        return uint(titles.size());
    }
};

// Records launcher updates in two parallel lists: entry n of uris belongs to entry n of updates.
class BadgeListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> updates;
    QStringList uris;
public slots:
    void onUpdate(const QString& uri, const QVariantMap& properties) {
        uris.push_back(uri);
        updates.push_back(properties);
    }
};

bool sessionBusAvailable() {
    return QDBusConnection::sessionBus().isConnected();
}

} // namespace

class TestPush : public QObject {
    Q_OBJECT

private slots:
    void tokenText() {
        // The explicit length 4 keeps the leading zero byte, which would otherwise end the string.
        // Byte 0x0f must give "0f", so a small value keeps its leading zero.
        QCOMPARE(PushManager::tokenText(QByteArray("\x00\x0f\xab\xff", 4)), "000fabff");
        // 32 bytes at two digits each give 64 characters.
        QCOMPARE(PushManager::tokenText(QByteArray(32, '\x07')).size(), 64);
    }

    void authorization_data() {
        QTest::addColumn<AuthorizationStatus>("system");
        QTest::addColumn<bool>("grant");
        QTest::addColumn<AuthorizationStatus>("result");
        // How often the user was asked; grant matters only in the rows where this is 1.
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("registered");
        QTest::newRow("undecided, granted") << AuthorizationStatus::notDetermined << true
                                            << AuthorizationStatus::authorized << 1 << 1;
        QTest::newRow("undecided, refused")
            << AuthorizationStatus::notDetermined << false << AuthorizationStatus::denied << 1 << 0;
        // grant is true here and the result is still denied, which shows that an earlier refusal
        // is not asked about again.
        QTest::newRow("refused before")
            << AuthorizationStatus::denied << true << AuthorizationStatus::denied << 0 << 0;
        QTest::newRow("provisional") << AuthorizationStatus::provisional << true
                                     << AuthorizationStatus::provisional << 0 << 1;
        // Unlike provisional, ephemeral leads to no registration, though neither prompts the user.
        QTest::newRow("ephemeral")
            << AuthorizationStatus::ephemeral << true << AuthorizationStatus::ephemeral << 0 << 0;
    }
    void authorization() {
        QFETCH(AuthorizationStatus, system);
        QFETCH(bool, grant);
        QFETCH(AuthorizationStatus, result);
        QFETCH(int, asked);
        QFETCH(int, registered);
        ClientHarness h;
        FakeNotifications center;
        center.status = system;
        center.grant = grant;
        PushManager push(&center, h.api.get());
        QVERIFY(await(push.refreshAuthorization()).ok());
        QCOMPARE(push.status(), result);
        QCOMPARE(center.asked, asked);
        QCOMPARE(center.registrations, registered);
    }

    void deviceRegistration() {
        ClientHarness h;
        FakeNotifications center;
        PushManager push(&center, h.api.get());
        // Signed out: kept, not sent. A call made after it, once signed in, is answered
        // after the stand-in read whatever went before.
        emit center.registered(QByteArray("\xde\xad", 2));
        QCOMPARE(push.token(), QString("dead"));
        h.signIn();
        QVERIFY(await(h.api->fetchSessions()).ok());
        // Signing in does not send the token kept from before; the first PUT comes from the next
        // registration.
        QCOMPARE(h.requestCount("PUT", "/api/v1/push/devices"), 0);

        emit center.registered(QByteArray("\xbe\xef", 2));
        QTRY_COMPARE(h.requestCount("PUT", "/api/v1/push/devices"), 1);
        QCOMPARE(h.server.requests().last().jsonBody().value("token").toString(), "beef");
        // A failure is ignored.
        h.server.failNext("PUT", "/api/v1/push/devices", 1, 500, "{}");
        // Calls the manager directly instead of going through the centre's signal; the PUT follows
        // all the same.
        push.didRegister(QByteArray("\x01", 1));
        QTRY_COMPARE(h.requestCount("PUT", "/api/v1/push/devices"), 2);
        QCOMPARE(push.token(), QString("01"));
    }

    void presentationInFront_data() {
        QTest::addColumn<QVariant>("tag");
        QTest::addColumn<bool>("liveFeed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("gift while live") << QVariant("tip-123") << true << false;
        QTest::newRow("gift while not live") << QVariant("tip-123") << false << true;
        // The dash belongs to the prefix: "tip-123" is held back while live, a bare "tip" is not.
        QTest::newRow("tip without dash while live") << QVariant("tip") << true << true;
        QTest::newRow("tag not text") << QVariant(7) << true << true;
        QTest::newRow("no tag") << QVariant() << true << true;
    }
    void presentationInFront() {
        QFETCH(QVariant, tag);
        QFETCH(bool, liveFeed);
        QFETCH(bool, shown);
        QVariantMap info;
        // An invalid variant leaves the key out altogether, so the "no tag" row tests a missing
        // member and not a null one.
        if (tag.isValid())
            info.insert("tag", tag);
        const auto options = AppDelegate::presentationOptions(info, liveFeed);
        if (shown)
            QCOMPARE(int(options), 26);
        else
            QCOMPARE(int(options), 0);

        // The same decision again, now through a delegate that holds the live flag itself, so the
        // flag has to be set before present().
        FakeNotifications center;
        ClientHarness h;
        PushManager push(&center, h.api.get());
        AppDelegate delegate(&center, &push, {});
        delegate.setLiveFeedActive(liveFeed);
        delegate.present("New gift", "from keza", info);
        // Compared without waiting: present() reaches the centre within the call.
        QCOMPARE(center.shown.size(), shown ? 1 : 0);
    }

    void taps_data() {
        QTest::addColumn<QVariant>("url");
        QTest::addColumn<QString>("pending");
        QTest::newRow("earnings") << QVariant("/earnings") << "/earnings";
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("not text") << QVariant(42) << "";
        QTest::newRow("none") << QVariant() << "";
    }
    void taps() {
        QFETCH(QVariant, url);
        QFETCH(QString, pending);
        FakeNotifications center;
        ClientHarness h;
        PushManager push(&center, h.api.get());
        int activations = 0;
        // activations is declared before the delegate and so outlives the callback that refers to
        // it.
        AppDelegate delegate(&center, &push, [&activations] { ++activations; });
        QVariantMap info;
        if (url.isValid())
            info.insert("url", url);
        emit center.tapped(info);
        QCOMPARE(activations, 0); // later, not within the call
        // Every row activates the app once, even those without a usable url.
        QTRY_COMPARE(activations, 1);
        // No pending path and an empty one both read as "" here.
        QCOMPARE(push.pendingPath().value_or(QString()), pending);
    }

    void freedesktopServer() {
        if (!sessionBusAvailable())
            QSKIP("no session bus (scripts/test provides one)");
        QDBusConnection bus = QDBusConnection::sessionBus();
        {
            // Nobody serves notifications: refused.
            FreedesktopNotifications none(bus);
            // If some service already owns the name, the answer depends on that service, so the
            // refusal is checked only while nobody does.
            if (!bus.interface()->isServiceRegistered("org.freedesktop.Notifications")) {
                const auto status = await(none.authorizationStatus());
                QCOMPARE(*status.value, AuthorizationStatus::denied);
            }
        }
        // A connection of its own makes the server a separate peer, with its own unique name on
        // the bus.
        QDBusConnection serverBus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-notifications");
        FakeNotificationServer server;
        // The object goes up before the name, so whoever sees the name finds something behind it.
        // Only slots marked Q_SCRIPTABLE are exported.
        QVERIFY(serverBus.registerObject("/org/freedesktop/Notifications", &server,
                                         QDBusConnection::ExportScriptableSlots));
        QVERIFY(serverBus.registerService("org.freedesktop.Notifications"));

        FreedesktopNotifications center(bus);
        // Client and server live in this one thread, so the server can answer only while await
        // runs the event loop.
        QCOMPARE(*await(center.authorizationStatus()).value, AuthorizationStatus::authorized);
        QVERIFY(*await(center.requestAuthorization()).value);

        QSignalSpy failed(&center, &NotificationCenter::registrationFailed);
        center.registerForRemoteNotifications();
        // wait() counts only a signal that arrives after it starts, so the failure must be
        // reported later and not within the call above.
        QVERIFY(failed.wait(2000));

        QSignalSpy tapped(&center, &NotificationCenter::tapped);
        center.present("New gift: 4,500 RWF", "keza: Murakoze!", {{"url", "/earnings"}});
        QTRY_COMPARE(server.titles.size(), 1);
        QCOMPARE(server.titles.front(), "New gift: 4,500 RWF");
        // The fake server has no signal of its own, so the tap is built by hand; path, interface
        // and member must match what the client listens for.
        QDBusMessage invoked = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        // Id 1 is what Notify returned for the first title. It must be a uint, since an int would
        // change the signal's signature.
        invoked << uint(1) << QString("default");
        // The id comes back with the reply; a tap on an id not known yet is ignored, so tap
        // until it lands.
        QTRY_VERIFY_WITH_TIMEOUT((serverBus.send(invoked), !tapped.isEmpty()), 5000);
        // The loop above may have sent the signal several times; the tap is still reported once.
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.front().front().toMap().value("url").toString(), "/earnings");

        // Gives the name back, so that a later test does not find this server.
        serverBus.unregisterService("org.freedesktop.Notifications");
        QDBusConnection::disconnectFromBus("fake-notifications");
    }

    void inFrontWhileAWindowHasTheFocus() {
        QtDesktop desktop("vundel-business.desktop", QDBusConnection::sessionBus());
        // Attached before any window exists, so the first activation is counted.
        QSignalSpy back(&desktop, &Desktop::applicationBecameActive);
        auto window = std::make_unique<QWindow>();
        window->show();
        window->requestActivate();
        QTRY_VERIFY(desktop.isApplicationActive());
        QCOMPARE(back.size(), 1);
        // Closing the main window deletes it: Qt's application state stays "active", yet
        // no window of the app has the focus.
        window.reset();
        // Checked without waiting: the answer must be right as soon as the window is gone.
        QVERIFY(!desktop.isApplicationActive());
        auto next = std::make_unique<QWindow>();
        next->show();
        next->requestActivate();
        QTRY_VERIFY(desktop.isApplicationActive());
        // Getting the focus back is reported again, even though Qt's own application state stayed
        // active in between.
        QCOMPARE(back.size(), 2);
    }

    void launcherBadge() {
        if (!sessionBusAvailable())
            QSKIP("no session bus (scripts/test provides one)");
        QDBusConnection listener =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "badge-listener");
        BadgeListener receiver;
        // Empty service and path match any sender and any object. The types in SLOT must agree
        // with onUpdate, as the connection is made from this text.
        QVERIFY(listener.connect("", "", "com.canonical.Unity.LauncherEntry", "Update", &receiver,
                                 SLOT(onUpdate(QString, QVariantMap))));
        QtDesktop desktop("vundel-business.desktop", QDBusConnection::sessionBus());
        desktop.setBadgeCount(3);
        QTRY_COMPARE(receiver.updates.size(), 1);
        QCOMPARE(receiver.uris.front(), "application://vundel-business.desktop");
        QCOMPARE(receiver.updates.front().value("count").toLongLong(), 3);
        QCOMPARE(receiver.updates.front().value("count-visible").toBool(), true);
        // No count hides the badge; the launcher is told so through count-visible.
        desktop.setBadgeCount(std::nullopt);
        QTRY_COMPARE(receiver.updates.size(), 2);
        QCOMPARE(receiver.updates.last().value("count-visible").toBool(), false);
        // A burst of gifts reaches the launcher as one update, with the last count.
        for (int n = 1; n <= 50; ++n)
            desktop.setBadgeCount(n);
        // The getter follows each call at once, while the bus signal comes later.
        QCOMPARE(desktop.badgeCount(), 50);
        // One update for 3, one for hiding and one for the whole burst make three.
        QTRY_COMPARE(receiver.updates.size(), 3);
        QCOMPARE(receiver.updates.last().value("count").toLongLong(), 50);
        // Nothing more of the burst: the next change makes the fourth update, with its count.
        desktop.setBadgeCount(51);
        QTRY_COMPARE(receiver.updates.size(), 4);
        QCOMPARE(receiver.updates.last().value("count").toLongLong(), 51);
        QDBusConnection::disconnectFromBus("badge-listener");
    }
};

// The focus test shows a QWindow, so this needs a GUI application and not just a core one.
QTEST_MAIN(TestPush)
#include "tst_push.moc"
