// The response cache under a crash: a child process writes entries in a loop and is
// killed (SIGKILL) at moments chosen from a fixed seed; every entry then reads as a whole
// value (old or new, never a mix), and no temporary file outlives the next start.

#include "api/DataCache.h"
#include "model/Records.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <random>
#include <thread>

using namespace vundel;

namespace {

constexpr int kKeys = 4;
// Large enough that a kill often lands in the middle of writing one.
constexpr int kBlocksPerEntry = 3000;
constexpr qsizetype kRawBytes = 512 * 1024;

QString key(int i) {
    return QStringLiteral("entry-%1").arg(i);
}

QList<Block> blocksFor(qint64 generation) {
    QList<Block> blocks;
    blocks.reserve(kBlocksPerEntry);
    for (int i = 0; i < kBlocksPerEntry; ++i)
        blocks.append(Block{QStringLiteral("acc_%1").arg(i), QString::number(generation),
                            BlockScope::forever, std::nullopt,
                            QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)});
    return blocks;
}

// Writes generation after generation until killed; says each one on stdout.
[[noreturn]] void runWriter(const QString& directory) {
    DataCache cache(directory);
    for (qint64 generation = 1;; ++generation) {
        const int i = int(generation % kKeys);
        cache.write(key(i), blocksFor(generation));
        cache.writeData(QStringLiteral("raw-%1").arg(i),
                        QByteArray(kRawBytes, char('a' + generation % 26)));
        std::printf("%lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
    }
}

} // namespace

class TestCacheCrash : public QObject {
    Q_OBJECT

private slots:
    void leftoverTemporaryFilesGoAtStart();
    void killedWriterLeavesWholeEntries();
};

void TestCacheCrash::leftoverTemporaryFilesGoAtStart() {
    QTemporaryDir dir;
    {
        DataCache cache(dir.path());
        cache.write(key(1), blocksFor(7));
    }
    QFile leftover(dir.filePath(key(1) + QStringLiteral(".Ab12Cd")));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write("{\"half");
    leftover.close();

    DataCache cache(dir.path());
    QVERIFY(!QFile::exists(leftover.fileName()));
    const auto read = cache.read<QList<Block>>(key(1));
    QVERIFY(read);
    QCOMPARE(read->first().username, QStringLiteral("7"));
}

void TestCacheCrash::killedWriterLeavesWholeEntries() {
    QTemporaryDir dir;
    std::mt19937 random(20261231);
    for (int round = 0; round < 30; ++round) {
        QProcess writer;
        writer.setProgram(QCoreApplication::applicationFilePath());
        writer.setArguments({QStringLiteral("--writer"), dir.path()});
        writer.start();
        QVERIFY(writer.waitForStarted());
        // Let it commit a few generations, then kill it at an arbitrary moment of the next.
        const int generations = 1 + int(random() % 6);
        int seen = 0;
        while (seen < generations) {
            QVERIFY(writer.waitForReadyRead(10000));
            seen += int(writer.readAll().count('\n'));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        writer.kill();
        QVERIFY(writer.waitForFinished());

        DataCache cache(dir.path());
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names)
            QVERIFY2(!name.contains(u'.'), qPrintable(name));
        for (int i = 0; i < kKeys; ++i) {
            if (QFile::exists(cache.filePath(key(i)))) {
                const auto blocks = cache.read<QList<Block>>(key(i));
                QVERIFY2(blocks, qPrintable(key(i)));
                QCOMPARE(blocks->size(), kBlocksPerEntry);
                QCOMPARE(blocks->last().username, blocks->first().username);
            }
            const auto raw = cache.readData(QStringLiteral("raw-%1").arg(i));
            if (raw) {
                QCOMPARE(raw->size(), kRawBytes);
                QCOMPARE(raw->count(raw->front()), kRawBytes);
            }
        }
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        runWriter(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestCacheCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cache_crash.moc"
