// The session blob, and the real Secret Service store (run inside the
// throwaway keyring that scripts/test starts).

#include "api/KeychainFailure.h"
#include "api/KeychainTokenStore.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <qt6keychain/keychain.h>

using namespace vundel;

// Checks the session blob's codec, the sorting of keychain errors into failures and log lines, and
// then the real store. The codec and error tests call plain functions and need no service; the two
// keyring tests probe for one first. Those two share a single keychain item, so each puts it into
// a known state at the start and deletes it at the end. Store writes finish later in the event
// loop, so a test calls waitIdle before it reads them back through run.
Q_DECLARE_METATYPE(KeychainFailure)

namespace {

// Lets a plain test slot wait for a coroutine: the waiter stores the answer in the locals while
// qWaitFor spins the event loop that delivers it. T must be default constructible, as result
// exists before the answer.
template <class T> T run(QCoro::Task<T> task) {
    T result{};
    bool done = false;
    // Everything reaches the waiter as a parameter, not a capture: parameters live on in the
    // coroutine's frame, while captures would stay in the closure object.
    auto waiter = [](QCoro::Task<T> t, T& out, bool& finished) -> QCoro::Task<void> {
        out = co_await t;
        finished = true;
    };
    waiter(std::move(task), result, done);
    // Ends the process instead of returning, since a late answer would write through references to
    // locals that are gone.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qFatal("keychain did not answer");
    return result;
}

void waitIdle(KeychainTokenStore& store) {
    if (!QTest::qWaitFor([&] { return !store.isBusy(); }, 10000))
        qFatal("keychain writes did not finish");
}

// Stores the bytes under the store's own service and key without going through the encoder, so a
// test can choose the item byte for byte.
void writeRawItem(const QByteArray& blob) {
    auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(KeychainTokenStore::kService));
    job->setKey(QString::fromLatin1(KeychainTokenStore::kKey));
    job->setBinaryData(blob);
    QSignalSpy done(job, &QKeychain::Job::finished);
    job->start();
    QVERIFY(done.wait(10000));
}

// sample("a") carries the refresh token "refresh-a". The 250 ms in the expiry expose a codec that
// drops fractions.
AuthTokens sample(const QString& access) {
    return {access, QStringLiteral("refresh-") + access,
            QDateTime(QDate(2026, 12, 31), QTime(12, 0, 0, 250), Qt::UTC)};
}

// A read that finds no entry still proves that the service answers, so EntryNotFound counts as
// usable; a denied read or a timeout does not.
bool keyringAvailable() {
    auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("com.korbitan.vundel.probe"));
    job->setKey(QStringLiteral("probe"));
    // The error is read after the job has finished, so the job must not delete itself; the delete
    // below takes over.
    job->setAutoDelete(false);
    QSignalSpy done(job, &QKeychain::Job::finished);
    job->start();
    const bool answered = done.wait(10000);
    const bool usable = answered && (job->error() == QKeychain::NoError ||
                                     job->error() == QKeychain::EntryNotFound);
    delete job;
    return usable;
}

} // namespace

class TestTokenStore : public QObject {
    Q_OBJECT

private slots:
    // The sample's expiry lies 9495 days and 12 hours after the reference date: 9495 * 86400 +
    // 43200 = 820411200, plus 0.25 for the 250 ms.
    void blobForm() {
        const QByteArray blob = encodeTokenBlob(sample("a"));
        const QJsonObject o = QJsonDocument::fromJson(blob).object();
        QCOMPARE(o.keys(), (QStringList{"accessExpiresAt", "accessToken", "refreshToken"}));
        // Seconds since 2001-01-01 UTC, fraction kept.
        QCOMPARE(o.value("accessExpiresAt").toDouble(), 820411200.25);
        QCOMPARE(decodeTokenBlob(blob), sample("a"));
    }

    // The first row keeps a zero date apart from a missing one. In the others a missing or
    // misnamed field, a date of the wrong type or bytes that are not JSON make the whole blob
    // invalid, with no partial session.
    void blobEdgeCases_data() {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<bool>("valid");
        QTest::newRow("zero is the reference date")
            << QByteArray(R"({"accessToken":"a","refreshToken":"r","accessExpiresAt":0})") << true;
        QTest::newRow("no refresh token")
            << QByteArray(R"({"accessToken":"a","accessExpiresAt":0})") << false;
        QTest::newRow("date as text")
            << QByteArray(R"({"accessToken":"a","refreshToken":"r","accessExpiresAt":"0"})")
            << false;
        QTest::newRow("snake case keys")
            << QByteArray(R"({"access_token":"a","refresh_token":"r","access_expires_at":0})")
            << false;
        QTest::newRow("not JSON") << QByteArray("secret") << false;
    }
    void blobEdgeCases() {
        QFETCH(QByteArray, blob);
        QFETCH(bool, valid);
        const auto tokens = decodeTokenBlob(blob);
        QCOMPARE(tokens.has_value(), valid);
        if (valid)
            QCOMPARE(tokens->accessExpiresAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    }

    // Three rows share OtherError and differ in the detail alone: two texts mean a missing
    // service, while "Disk full" stays other and is logged as it came.
    void failuresToldApart_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<KeychainFailure>("failure");
        QTest::addColumn<QString>("logged"); // empty: nothing at warning level
        const QString denied = QStringLiteral("access to the keyring was denied");
        const QString noService = QStringLiteral("no Secret Service on the session bus");
        QTest::newRow("done") << int(QKeychain::NoError) << QString() << KeychainFailure::none
                              << QString();
        QTest::newRow("no item is no session")
            << int(QKeychain::EntryNotFound) << QStringLiteral("Entry not found")
            << KeychainFailure::notFound << QString();
        QTest::newRow("locked") << int(QKeychain::AccessDenied) << QStringLiteral("locked")
                                << KeychainFailure::accessDenied << denied;
        QTest::newRow("refused by the user") << int(QKeychain::AccessDeniedByUser) << QString()
                                             << KeychainFailure::accessDenied << denied;
        QTest::newRow("no backend") << int(QKeychain::NoBackendAvailable) << QString()
                                    << KeychainFailure::noSecretService << noService;
        // The Secret Service backend reports a missing service only in its text.
        QTest::newRow("service not provided")
            << int(QKeychain::OtherError)
            << QStringLiteral(
                   "The name org.freedesktop.secrets was not provided by any .service files")
            << KeychainFailure::noSecretService << noService;
        QTest::newRow("no session bus")
            << int(QKeychain::OtherError)
            << QStringLiteral("Could not connect: No such file or directory")
            << KeychainFailure::noSecretService << noService;
        QTest::newRow("something else") << int(QKeychain::OtherError) << QStringLiteral("Disk full")
                                        << KeychainFailure::other << QStringLiteral("Disk full");
    }
    void failuresToldApart() {
        QFETCH(int, error);
        QFETCH(QString, detail);
        QFETCH(KeychainFailure, failure);
        QFETCH(QString, logged);
        QCOMPARE(keychainFailure(error, detail), failure);
        // The expectation has to stand before the report. A silent row fails on any warning with
        // text in it; a logged row fails if the expected line does not appear.
        if (logged.isEmpty())
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        else
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Keychain read failed: ") +
                                                    QRegularExpression::escape(logged)));
        reportKeychainFailure("read", error, detail);
    }

    void keychainRoundTrips() {
        // Without a usable keyring the test is skipped, unless the environment variable is set:
        // then it fails, so a run that promised a keyring cannot pass by skipping.
        if (!keyringAvailable()) {
            if (qEnvironmentVariableIsSet("VUNDEL_REQUIRE_KEYRING"))
                QFAIL("the throwaway Secret Service did not answer");
            QSKIP("no Secret Service on this session bus (scripts/test provides one)");
        }
        // Nothing stored is the normal signed-out state: no warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Keychain")));
        KeychainTokenStore store;
        // An item may be left from an earlier run. If there is none, deleting it must also stay
        // silent under the rule above.
        store.deleteTokens();
        waitIdle(store);
        QVERIFY(!run(store.loadTokens()));

        // Saving twice keeps one item with the last value.
        store.saveTokens(sample("first"));
        // Issued without waiting for the first save, so this also checks that writes in flight
        // keep their order.
        store.saveTokens(sample("second"));
        waitIdle(store);
        QCOMPARE(run(store.loadTokens()), sample("second"));

        // Delete, then save again: the item comes back.
        store.deleteTokens();
        waitIdle(store);
        QVERIFY(!run(store.loadTokens()));
        store.saveTokens(sample("third"));
        waitIdle(store);
        QCOMPARE(run(store.loadTokens()), sample("third"));

        // A save followed at once by a delete (a sign-out) leaves nothing behind.
        store.saveTokens(sample("fourth"));
        store.deleteTokens();
        waitIdle(store);
        QVERIFY(!run(store.loadTokens()));
    }

    void badItemReadsAsNoSession() {
        if (!keyringAvailable()) {
            if (qEnvironmentVariableIsSet("VUNDEL_REQUIRE_KEYRING"))
                QFAIL("the throwaway Secret Service did not answer");
            QSKIP("no Secret Service on this session bus (scripts/test provides one)");
        }
        // The date is good, so the missing refresh token alone makes this item unusable. The load
        // then answers as it does for an empty keyring.
        writeRawItem(R"({"accessToken":"a","accessExpiresAt":1})");
        KeychainTokenStore store;
        QVERIFY(!run(store.loadTokens()));
        writeRawItem(R"({"accessToken":"a","refreshToken":"r","accessExpiresAt":0})");
        const auto tokens = run(store.loadTokens());
        QVERIFY(tokens);
        // The reference date is 11323 days after the Unix epoch: 11323 * 86400 * 1000 =
        // 978307200000 ms.
        QCOMPARE(tokens->accessExpiresAt.toMSecsSinceEpoch(), Q_INT64_C(978307200000));
        store.deleteTokens();
        waitIdle(store);
    }
};

QTEST_GUILESS_MAIN(TestTokenStore)
#include "tst_token_store.moc"
