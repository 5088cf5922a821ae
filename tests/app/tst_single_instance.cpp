// A second start finds the running app and asks it to show its window; starts that
// coincide, in one process or in several, leave exactly one instance.

#include "app/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalServer>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vundel;

namespace {

// A new name for each call keeps the lock and socket of one test apart from those of other tests,
// of parallel runs and of an installed app.
QString freshName() {
    return "vundel-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

/// The uid files of "another user" get in these tests.
constexpr uid_t kOtherUser = 65534;

// The effective id is asked, as it is what decides whether chown may give a file to another user.
bool isRoot() {
    return ::geteuid() == 0;
}

// lstat looks at the entry itself and does not follow a link. On failure the result is uid_t(-1),
// which does not equal kOtherUser, so a missing file fails the owner check.
uid_t ownerOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

/// Sets XDG_RUNTIME_DIR for one test and puts the old value back.
class RuntimeFolder {
public:
    // The old value is read by the initialisers, before the body changes it. A null path removes
    // the variable and an empty one sets it to nothing: QByteArray() and "" are two different
    // cases in runtimeFolderThatIsNotPrivate.
    explicit RuntimeFolder(const QByteArray& path)
        : m_had(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), m_old(qgetenv("XDG_RUNTIME_DIR")) {
        if (path.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", path);
    }
    // Being a destructor, this also runs when a failed check returns early from a test, so the
    // folder does not leak into the next one.
    ~RuntimeFolder() {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    // Kept beside the value, because an unset variable and an empty one both read back as empty
    // bytes.
    bool m_had;
    QByteArray m_old;
};

/// The test binary started as one app start: prints "first", "another" or "blocked";
/// the first prints "shown" for each later start and runs until its input closes.
int runAsStart(const QString& name) {
    // A local that lives until this function returns, so the first start keeps its claim for as
    // long as exec() runs.
    SingleInstance instance(name);
    const SingleInstance::Claim claim = instance.claim();
    const bool first = claim == SingleInstance::Claim::taken;
    std::fputs(first                                     ? "first\n"
               : claim == SingleInstance::Claim::another ? "another\n"
                                                         : "blocked\n",
               stdout);
    // Output to a pipe is held back in blocks, and the parent test waits for this line; without
    // the flush it would wait in vain while the event loop runs.
    std::fflush(stdout);
    // Later starts end here: 0 when a running instance was found, 1 when blocked, which
    // aBlockedStartSaysSo checks as a non-zero exit code.
    if (!first)
        return claim == SingleInstance::Claim::another ? 0 : 1;
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
    // Watches standard input, so the parent can end this process in an orderly way by closing its
    // write channel.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        // Reading also drains whatever was sent. Zero means the other end has closed, and a
        // negative result is an error; both end the run.
        if (::read(0, buffer, sizeof buffer) <= 0) {
            // A closed input stays readable, so the notifier would go on firing until the loop has
            // ended.
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}

} // namespace

// Cases that need a real crash, separate processes or an exit code start this same binary again
// with "--start" and a name, which leads to runAsStart. The others use several instances within
// one process.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondStartWakesTheFirst() {
        const QString name = freshName();
        SingleInstance first(name);
        QVERIFY(!first.notifyRunningInstance(200)); // nobody runs yet
        QCOMPARE(first.claim(), SingleInstance::Claim::taken);
        // The spy has to exist before the second claim, or a signal sent during that claim would
        // go unrecorded.
        QSignalSpy woken(&first, &SingleInstance::activationRequested);

        SingleInstance second(name);
        QCOMPARE(second.claim(), SingleInstance::Claim::another);
        // The first instance lives in this same thread, so it can answer only when events run;
        // wait() provides that and returns true for a signal that arrives meanwhile.
        QVERIFY(woken.wait(2000));
        QCOMPARE(woken.size(), 1);
    }

    // A run that crashed leaves its socket and its lock behind.
    void leftoversOfACrashedRunAreTakenOver() {
        const QString name = freshName();
        // A separate process is needed here: kill() ends it without running destructors, which an
        // object in this process could not imitate.
        QProcess crashed;
        crashed.start(QCoreApplication::applicationFilePath(), {"--start", name});
        // Its first line shows that the claim is complete, so both files are in place before the
        // kill.
        QVERIFY(crashed.waitForReadyRead(5000));
        QCOMPARE(crashed.readLine().trimmed(), "first");
        crashed.kill();
        QVERIFY(crashed.waitForFinished(5000));
        // These temporary objects are asked for their paths and make no claim. Their going away
        // must leave the files alone, as the takeover below depends on them.
        QVERIFY(QFile::exists(SingleInstance(name).lockPath()));
        QVERIFY(QFile::exists(SingleInstance(name).serverPath()));

        SingleInstance next(name);
        QCOMPARE(next.claim(300), SingleInstance::Claim::taken);
        SingleInstance later(name);
        QSignalSpy woken(&next, &SingleInstance::activationRequested);
        // The successor must also serve: a later start has to reach it through the new socket, not
        // merely find the lock taken.
        QCOMPARE(later.claim(), SingleInstance::Claim::another);
        QVERIFY(woken.wait(2000));
    }

    // A start that has taken the claim but listens only a moment later is not displaced:
    // the next start neither runs nor removes what the first is about to serve.
    void aClaimNotYetListeningIsKept() {
        const QString name = freshName();
        // A plain lock on the instance's own path stands for a start that is between taking the
        // lock and listening.
        QLockFile justBegun(SingleInstance(name).lockPath());
        // Zero turns off expiry by age, so the lock does not become stale merely by growing old.
        justBegun.setStaleLockTime(0);
        QVERIFY(justBegun.tryLock(0));
        SingleInstance second(name);
        // The holder is alive but nobody answers, so the result is neither taken nor another.
        QCOMPARE(second.claim(300), SingleInstance::Claim::blocked);
        QVERIFY(!QFile::exists(SingleInstance(name).serverPath()));
    }

    void coincidingStartsInOneProcess() {
        const QString name = freshName();
        // The instances are kept until the end of the test. If the winner were destroyed after its
        // turn, the next one could take the claim and the count would exceed 1.
        std::vector<std::unique_ptr<SingleInstance>> starts;
        int first = 0;
        for (int i = 0; i < 5; ++i) {
            starts.push_back(std::make_unique<SingleInstance>(name));
            if (starts.back()->claim(300) == SingleInstance::Claim::taken)
                ++first;
        }
        QCOMPARE(first, 1);
    }

    void coincidingStartsInSeveralProcesses() {
        const QString name = freshName();
        constexpr int kStarts = 6;
        std::vector<std::unique_ptr<QProcess>> starts;
        // All processes are started before any output is read, so that their claims can overlap.
        for (int i = 0; i < kStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->start(QCoreApplication::applicationFilePath(), {"--start", name});
        }
        int first = 0;
        int another = 0;
        QProcess* running = nullptr;
        for (auto& p : starts) {
            QVERIFY(p->waitForStarted(5000));
            // The line may already have arrived, and waitForReadyRead() reports new data alone;
            // without the first test it could wait for something that has already come.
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
        // Six starts must give one "first" and five "another". A "blocked" start raises neither
        // count and so fails here.
        QCOMPARE(another, kStarts - 1);
        // Every later start asked the one instance to show itself.
        int shown = 0;
        // Ends at five "shown" lines or after five seconds without new output. The inner loop
        // empties the buffer, since one arrival can carry several lines.
        while (shown < kStarts - 1 && (running->canReadLine() || running->waitForReadyRead(5000))) {
            while (running->canReadLine())
                if (running->readLine().trimmed() == "shown")
                    ++shown;
        }
        QCOMPARE(shown, kStarts - 1);
        // Closing the channel ends the child's standard input, which makes runAsStart quit.
        running->closeWriteChannel();
        QVERIFY(running->waitForFinished(5000));
    }

    void fallbackNameUsesTheUserId() {
        const QByteArray user = qgetenv("USER");
        qunsetenv("USER");
        const QString name = SingleInstance::defaultName();
        // Put back before the comparison, because a failed check returns from the test at once.
        qputenv("USER", user);
        // With user id 1000, for example, the name is "vundel-business-1000".
        QCOMPARE(name, "vundel-business-" + QString::number(getuid()));
    }

    // A user name from the environment could be another user's: only the real id counts.
    void nameIsTheRealUserIdWhateverUSERSays() {
        const QByteArray user = qgetenv("USER");
        qputenv("USER", "someone-else");
        const QString name = SingleInstance::defaultName();
        qputenv("USER", user);
        QCOMPARE(name, "vundel-business-" + QString::number(getuid()));
    }

    void lockAndSocketLiveInThePrivateRuntimeFolder() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Set before the first instance is made, so that the folder and both paths are worked out
        // from it.
        RuntimeFolder env(QFile::encodeName(runtime.path()));
        const QString name = freshName();
        SingleInstance first(name);
        QCOMPARE(SingleInstance::folder(), QDir::cleanPath(runtime.path()));
        QCOMPARE(first.serverPath(), runtime.filePath(name));
        QCOMPARE(first.lockPath(), runtime.filePath(name + ".lock"));
        QCOMPARE(first.claim(), SingleInstance::Claim::taken);
        QVERIFY(QFile::exists(runtime.filePath(name)));
        QVERIFY(QFile::exists(runtime.filePath(name + ".lock")));
        // Nothing may be left in the temporary folder, the place used when the runtime folder is
        // refused.
        QVERIFY(!QFile::exists(QDir(QDir::tempPath()).absoluteFilePath(name + ".lock")));

        QSignalSpy woken(&first, &SingleInstance::activationRequested);
        SingleInstance second(name);
        QCOMPARE(second.claim(), SingleInstance::Claim::another);
        QVERIFY(woken.wait(2000));
    }

    // Anything but a folder of this user's that only this user may enter is not private.
    void runtimeFolderThatIsNotPrivate_data() {
        // One column names the kind, and the test body builds the matching folder for each row.
        // The two octal values are used as modes.
        QTest::addColumn<QString>("kind");
        QTest::newRow("unset") << "unset";
        QTest::newRow("empty") << "empty";
        QTest::newRow("relative") << "relative";
        QTest::newRow("others may enter") << "0755";
        QTest::newRow("group may enter") << "0750";
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a private folder") << "link";
        QTest::newRow("another user's") << "foreign";
    }
    void runtimeFolderThatIsNotPrivate() {
        QFETCH(QString, kind);
        if (kind == "foreign" && !isRoot())
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString folder = scratch.filePath("run");
        QVERIFY(QDir().mkdir(folder));
        // chmod sets the mode exactly, whatever the umask. Starting from an accepted folder, each
        // row spoils one thing, so the refusal can be traced to it.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        QByteArray value = QFile::encodeName(folder);
        if (kind == "unset") {
            value = QByteArray();
        } else if (kind == "empty") {
            value = "";
        } else if (kind == "relative") {
            value = "run";
        } else if (kind == "0755" || kind == "0750") {
            QVERIFY(::chmod(value.constData(), kind == "0755" ? 0755 : 0750) == 0);
        } else if (kind == "file") {
            const QString file = scratch.filePath("file");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            value = QFile::encodeName(file);
        } else if (kind == "link") {
            const QString link = scratch.filePath("link");
            QVERIFY(QFile::link(folder, link));
            // The target is the private folder itself, so the refusal must come from the value
            // being a link.
            value = QFile::encodeName(link);
        } else if (kind == "foreign") {
            QVERIFY(::chown(value.constData(), kOtherUser, kOtherUser) == 0);
        }
        // Declared after the temporary folder, so the variable is put back before that folder is
        // removed.
        RuntimeFolder env(value);
        // Every kind ends in the same fallback, and the lock path below has to follow it.
        QCOMPARE(SingleInstance::folder(), QDir::tempPath());
        const QString name = freshName();
        QCOMPARE(SingleInstance(name).lockPath(),
                 QDir(QDir::tempPath()).absoluteFilePath(name + ".lock"));
    }

    // A lock file of another user, however old, is neither taken over nor taken for a
    // running copy: the start says it cannot run.
    void aLockOfAnotherUserIsNotTrusted() {
        if (!isRoot())
            QSKIP("giving a file to another user needs root");
        const QString name = freshName();
        SingleInstance start(name);
        {
            // The inner scope closes the file, so its contents are written out before the owner
            // changes and the claim reads it.
            QFile planted(start.lockPath());
            QVERIFY(planted.open(QIODevice::WriteOnly));
            planted.write("999999\nsomewhere\nvundel-business\n");
        }
        QVERIFY(::chown(QFile::encodeName(start.lockPath()).constData(), kOtherUser, kOtherUser) ==
                0);
        QCOMPARE(start.claim(300), SingleInstance::Claim::blocked);
        // The owner tells whether the file was replaced: a lock removed and made again by this
        // root process would belong to root.
        QCOMPARE(ownerOf(start.lockPath()), kOtherUser);
        QVERIFY(!QFile::exists(start.serverPath()));
        // The claim leaves this file where it is, so the test has to clear it away.
        QFile::remove(start.lockPath());
    }

    // While the lock is held, a socket of another user at the name is never asked.
    void aSocketOfAnotherUserIsNotAsked() {
        if (!isRoot())
            QSKIP("giving a socket to another user needs root");
        const QString name = freshName();
        SingleInstance start(name);
        // Holding the lock keeps the claim from succeeding outright and brings it to the point
        // where it would turn to the running copy.
        QLockFile held(start.lockPath());
        held.setStaleLockTime(0);
        QVERIFY(held.tryLock(0));
        QLocalServer impostor;
        QVERIFY(impostor.listen(start.serverPath()));
        // The socket file exists only after listen(), so the change of owner has to follow it.
        QVERIFY(::chown(QFile::encodeName(start.serverPath()).constData(), kOtherUser,
                        kOtherUser) == 0);
        QCOMPARE(start.claim(300), SingleInstance::Claim::blocked);
        // A connection would already wait in the listener's queue.
        QVERIFY(!impostor.waitForNewConnection(0));
        QVERIFY(!impostor.hasPendingConnections());
    }

    void aBlockedStartSaysSo() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        RuntimeFolder env(QFile::encodeName(runtime.path()));
        const QString name = freshName();
        // A start that holds the lock but never listens: the next one cannot run.
        QLockFile held(SingleInstance(name).lockPath());
        held.setStaleLockTime(0);
        QVERIFY(held.tryLock(0));
        QProcess start;
        // The child inherits this process's environment, so it works out the same folder and meets
        // the lock held here.
        start.start(QCoreApplication::applicationFilePath(), {"--start", name});
        QVERIFY(start.waitForFinished(10000));
        QCOMPARE(start.readAllStandardOutput().trimmed(), "blocked");
        // Checked before the code, because an exit code has meaning only after a normal exit.
        QCOMPARE(start.exitStatus(), QProcess::NormalExit);
        QVERIFY(start.exitCode() != 0);

        SingleInstance blocked(name);
        QMessageBox* notice = blocked.blockedNotice();
        // show() returns at once, where exec() would hold the test until someone closed the box.
        notice->show();
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        QCOMPARE(notice->icon(), QMessageBox::Critical);
        QCOMPARE(notice->text(), QStringLiteral("VUNDEL Business can\u2019t start"));
        QVERIFY(notice->informativeText().contains(blocked.lockPath()));
        // The text includes a path taken from the environment. As plain text, characters such as
        // "<" in it are shown as they are and not read as markup.
        for (QLabel* label : notice->findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QPointer<QMessageBox> closed(notice);
        notice->close();
        // Deletion put off with deleteLater() waits for the event loop; sending these events by
        // hand carries it out now. The QPointer then turns null, which shows that the notice
        // deletes itself once closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
    }
};

// Written out instead of QTEST_MAIN because the binary has two roles: the test run, and a single
// app start for the tests that need another process.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Decided before QTest sees the arguments, which it would otherwise try to read as its own
    // options.
    if (argc == 3 && qstrcmp(argv[1], "--start") == 0)
        return runAsStart(QString::fromLocal8Bit(argv[2]));
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
