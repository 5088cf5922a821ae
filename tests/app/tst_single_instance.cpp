// A second start finds the running app and asks it to show its window; starts that
// coincide, in one process or in several, leave exactly one instance.

#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace vundel;

namespace {

QString freshName() {
    return "vundel-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

/// The test binary started as one app start: prints "first" or "another"; the first
/// prints "shown" for each later start and runs until its input closes.
int runAsStart(const QString& name) {
    SingleInstance instance(name);
    const bool first = instance.claim();
    std::fputs(first ? "first\n" : "another\n", stdout);
    std::fflush(stdout);
    if (!first)
        return 0;
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        if (::read(0, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondStartWakesTheFirst() {
        const QString name = freshName();
        SingleInstance first(name);
        QVERIFY(!first.notifyRunningInstance(200)); // nobody runs yet
        QVERIFY(first.claim());
        QSignalSpy woken(&first, &SingleInstance::activationRequested);

        SingleInstance second(name);
        QVERIFY(!second.claim());
        QVERIFY(woken.wait(2000));
        QCOMPARE(woken.size(), 1);
    }

    // A run that crashed leaves its socket and its lock behind.
    void leftoversOfACrashedRunAreTakenOver() {
        const QString name = freshName();
        QProcess crashed;
        crashed.start(QCoreApplication::applicationFilePath(), {"--start", name});
        QVERIFY(crashed.waitForReadyRead(5000));
        QCOMPARE(crashed.readLine().trimmed(), "first");
        crashed.kill();
        QVERIFY(crashed.waitForFinished(5000));
        QVERIFY(QFile::exists(SingleInstance(name).lockPath()));
        QVERIFY(QFile::exists(QDir(QDir::tempPath()).absoluteFilePath(name)));

        SingleInstance next(name);
        QVERIFY(next.claim(300));
        SingleInstance later(name);
        QSignalSpy woken(&next, &SingleInstance::activationRequested);
        QVERIFY(!later.claim());
        QVERIFY(woken.wait(2000));
    }

    // A start that has taken the claim but listens only a moment later is not displaced:
    // the next start neither runs nor removes what the first is about to serve.
    void aClaimNotYetListeningIsKept() {
        const QString name = freshName();
        QLockFile justBegun(SingleInstance(name).lockPath());
        justBegun.setStaleLockTime(0);
        QVERIFY(justBegun.tryLock(0));
        SingleInstance second(name);
        QVERIFY(!second.claim(300));
        QVERIFY(!QFile::exists(QDir(QDir::tempPath()).absoluteFilePath(name)));
    }

    void coincidingStartsInOneProcess() {
        const QString name = freshName();
        std::vector<std::unique_ptr<SingleInstance>> starts;
        int first = 0;
        for (int i = 0; i < 5; ++i) {
            starts.push_back(std::make_unique<SingleInstance>(name));
            if (starts.back()->claim(300))
                ++first;
        }
        QCOMPARE(first, 1);
    }

    void coincidingStartsInSeveralProcesses() {
        const QString name = freshName();
        constexpr int kStarts = 6;
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->start(QCoreApplication::applicationFilePath(), {"--start", name});
        }
        int first = 0;
        int another = 0;
        QProcess* running = nullptr;
        for (auto& p : starts) {
            QVERIFY(p->waitForStarted(5000));
            QVERIFY(p->canReadLine() || p->waitForReadyRead(10000));
            const QByteArray line = p->readLine().trimmed();
            if (line == "first") {
                ++first;
                running = p.get();
            } else if (line == "another") {
                ++another;
                QVERIFY(p->waitForFinished(10000));
            }
        }
        QCOMPARE(first, 1);
        QCOMPARE(another, kStarts - 1);
        // Every later start asked the one instance to show itself.
        int shown = 0;
        while (shown < kStarts - 1 && (running->canReadLine() || running->waitForReadyRead(5000))) {
            while (running->canReadLine())
                if (running->readLine().trimmed() == "shown")
                    ++shown;
        }
        QCOMPARE(shown, kStarts - 1);
        running->closeWriteChannel();
        QVERIFY(running->waitForFinished(5000));
    }

    void fallbackNameUsesTheUserId() {
        const QByteArray user = qgetenv("USER");
        qunsetenv("USER");
        const QString name = SingleInstance::defaultName();
        qputenv("USER", user);
        QCOMPARE(name, "vundel-business-" + QString::number(getuid()));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--start") == 0)
        return runAsStart(QString::fromLocal8Bit(argv[2]));
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
