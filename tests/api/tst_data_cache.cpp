// The response cache: file names, memory first, broken files, clearing, and
// a folder that only its user can read.

#include "SampleRecords.h"
#include "api/DataCache.h"
#include "model/Records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

// Runs DataCache against real temporary folders and checks what reaches memory, what reaches the
// disk and what a restart finds. A cache object can answer from its own memory, so the tests prove
// a file's content by building a second DataCache on the same folder. Except in the file name
// table, the slots work in a QTemporaryDir of their own, so they share no state and can run in any
// order.
class TestDataCache : public QObject {
    Q_OBJECT

private slots:
    void fileNames_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "performer-terms"
                               << "performer-terms";
        // One underscore replaces each refused character, so the slash and the colon give ven_1_a
        // and the hyphens stay.
        QTest::newRow("slash and colon") << "venue-history-ven/1:a"
                                         << "venue-history-ven_1_a";
        // The two dots and the slash become three underscores and the space a fourth. With no dot
        // or slash left, a key like this cannot climb out of the cache folder.
        QTest::newRow("dots and spaces") << "summary-../x y"
                                         << "summary-___x_y";
        QTest::newRow("letters kept") << "qr-png"
                                      << "qr-png";
    }
    void fileNames() {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QCOMPARE(DataCache::fileName(key), file);
        DataCache cache("/tmp/somewhere/api-cache");
        QCOMPARE(cache.filePath(key), "/tmp/somewhere/api-cache/" + file);
    }

    void writesAndReadsBack() {
        QTemporaryDir root;
        const QString dir = root.path() + "/cache/api-cache";
        // A failed write is only logged, not returned, so without this line a write that never
        // reached the disk could pass unnoticed until the restart below.
        QTest::failOnWarning(QRegularExpression("Cache write"));
        {
            DataCache cache(dir);
            cache.write("earnings", sample::earnings(125000));
            QCOMPARE(cache.read<Earnings>("earnings")->availableMinor, 125000);
            // The length is given because these are raw bytes, not text: six of them, with the
            // first above the ASCII range.
            cache.writeData("qr-png", QByteArray("\x89PNG\r\n", 6));
        }
        // A new cache (a restart) reads the files.
        DataCache restarted(dir);
        QCOMPARE(restarted.read<Earnings>("earnings")->availableMinor, 125000);
        QCOMPARE(*restarted.readData("qr-png"), QByteArray("\x89PNG\r\n", 6));
        QVERIFY(!restarted.read<Earnings>("sessions"));
        // Asked as another type, the file does not decode: no entry.
        QVERIFY(!restarted.read<QList<Session>>("earnings"));

        // The folder and files are the user's alone.
        QCOMPARE(QFileInfo(dir).permissions() &
                     (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup |
                      QFileDevice::ExeOther),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QFile::Permissions filePerms = QFileInfo(dir + "/earnings").permissions();
        QCOMPARE(filePerms & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                              QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFile::Permissions());
        QVERIFY(QDir(dir).entryList(QDir::Files).size() == 2); // no temporary files left
    }

    void existingLooserFolderIsTightened() {
        QTemporaryDir root;
        const QString dir = root.path() + "/api-cache";
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::setPermissions(dir, QFile::Permissions(0x7755)));
        DataCache cache(dir);
        cache.write("earnings", sample::earnings(1));
        // Qt keeps four permission digits: owner, user, group, other. The mask drops the owner
        // digit; of the 0x755 set above, only the user's 0x700 may remain.
        QCOMPARE(QFileInfo(dir).permissions() & QFile::Permissions(0x0777),
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    }

    void memoryFirstWhenDiskFails() {
        QTemporaryDir root;
        // A file where the folder should be: no write can reach the disk.
        QFile blocker(root.path() + "/api-cache");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DataCache cache(root.path() + "/api-cache");
        // The failure is not silent, and names the entry, never its contents.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Cache write of \"earnings\" failed: .+"));
        cache.write("earnings", sample::earnings(5));
        // The disk refused the value, so this answer can only come from memory.
        QCOMPARE(cache.read<Earnings>("earnings")->availableMinor, 5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cache write of \"qr-png\" failed"));
        cache.writeData("qr-png", QByteArray("png"));
        QCOMPARE(*cache.readData("qr-png"), QByteArray("png"));
        // A second cache has no memory of the first, which shows that nothing was stored on disk.
        DataCache restarted(root.path() + "/api-cache");
        QVERIFY(!restarted.read<Earnings>("earnings"));
    }

    void brokenFileIsNoEntry() {
        QTemporaryDir root;
        DataCache cache(root.path());
        QFile file(cache.filePath("earnings"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"currency":"RWF","available_minor":1})"); // required members missing
        file.close();
        // The file was put there behind the cache's back and memory holds nothing yet, so the read
        // has to decode it, and a failed decode counts as no entry.
        QVERIFY(!cache.read<Earnings>("earnings"));
        cache.write("earnings", sample::earnings(7));
        QCOMPARE(DataCache(root.path()).read<Earnings>("earnings")->availableMinor, 7);
    }

    void clearRemovesEverything() {
        QTemporaryDir root;
        const QString dir = root.path() + "/api-cache";
        DataCache cache(dir);
        cache.write("earnings", sample::earnings(1));
        cache.write("sign-in-email", QStringLiteral("ana@example.rw"));
        cache.writeData("qr-png", "png");
        cache.clear();
        QVERIFY(!QFileInfo::exists(dir));
        QVERIFY(!cache.read<Earnings>("earnings"));
        QVERIFY(!cache.read<QString>("sign-in-email"));
        QVERIFY(!cache.readData("qr-png"));
        // A cleared cache stays usable: the next write has to bring back the folder that clear()
        // removed.
        cache.write("sign-in-email", QStringLiteral("ana@example.rw"));
        QVERIFY(QFileInfo::exists(dir));
        QCOMPARE(*DataCache(dir).read<QString>("sign-in-email"), "ana@example.rw");
    }

    void writtenBehind() {
        QTemporaryDir root;
        const QString dir = root.path() + "/api-cache";
        DataCache cache(dir);
        cache.setWriteBehindDelay(std::chrono::milliseconds(100));
        for (int i = 1; i <= 5; ++i)
            cache.writeSoon("earnings", sample::earnings(i));
        // Memory at once, the file once the delay is over, with the last value.
        QCOMPARE(cache.read<Earnings>("earnings")->availableMinor, 5);
        // Still inside the 100 ms delay, so five calls have touched memory alone.
        QVERIFY(!QFileInfo::exists(cache.filePath("earnings")));
        QTRY_VERIFY_WITH_TIMEOUT(!cache.hasPendingWrites(), 5000);
        QCOMPARE(DataCache(dir).read<Earnings>("earnings")->availableMinor, 5);
        // The mask covers group and others: a delayed write must keep the file as private as a
        // direct one.
        QCOMPARE(QFileInfo(cache.filePath("earnings")).permissions() & 0x0077, 0);
    }

    void laterWritesAndClearingDropWhatWaits() {
        QTemporaryDir root;
        const QString dir = root.path() + "/api-cache";
        {
            DataCache cache(dir);
            // An hour is far longer than the test, so no delayed write can come due by itself and
            // hide a value that was not dropped.
            cache.setWriteBehindDelay(std::chrono::hours(1));
            cache.writeSoon("earnings", sample::earnings(1));
            // The direct write replaces the waiting 1. If that stayed queued, it could later
            // overwrite the newer 2 on disk.
            cache.write("earnings", sample::earnings(2));
            QVERIFY(!cache.hasPendingWrites());
            cache.writeSoon("gifts", QList<ConsoleTip>());
            cache.clear();
            QVERIFY(!cache.hasPendingWrites());
            // Queued after clear() and never written directly, so the 3 found below must come from
            // the destructor.
            cache.writeSoon("earnings", sample::earnings(3));
        }
        // The end of the cache writes what still waits.
        QCOMPARE(DataCache(dir).read<Earnings>("earnings")->availableMinor, 3);
        QVERIFY(!QFileInfo::exists(dir + "/gifts"));
    }
};

QTEST_GUILESS_MAIN(TestDataCache)
#include "tst_data_cache.moc"
