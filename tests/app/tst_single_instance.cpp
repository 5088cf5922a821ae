// A second start finds the running app and asks it to show its window.

#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace vundel;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondStartWakesTheFirst() {
        const QString name = "vundel-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SingleInstance first(name);
        QVERIFY(!first.notifyRunningInstance(200)); // nobody runs yet
        QVERIFY(first.listen());
        QSignalSpy woken(&first, &SingleInstance::activationRequested);

        SingleInstance second(name);
        QVERIFY(second.notifyRunningInstance());
        QVERIFY(woken.wait(2000));
        QCOMPARE(woken.size(), 1);
    }

    void staleSocketIsTakenOver() {
        const QString name = "vundel-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            SingleInstance crashed(name);
            QVERIFY(crashed.listen());
        }
        SingleInstance next(name);
        QVERIFY(!next.notifyRunningInstance(200));
        QVERIFY(next.listen());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
