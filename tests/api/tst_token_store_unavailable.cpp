// The session store on a session bus where nobody provides the Secret Service
// (run on a private bus of its own, started without any service files).

#include "api/KeychainTokenStore.h"

#include <QRegularExpression>
#include <QTest>

#include <QCoroTask>

using namespace vundel;

namespace {

const QRegularExpression kNoService(
    QStringLiteral("^Keychain (read|save|delete) failed: no Secret Service on the session bus"));

QCoro::Task<void> read(KeychainTokenStore* store, std::optional<std::optional<AuthTokens>>* out) {
    *out = co_await store->loadTokens();
}

} // namespace

class TestTokenStoreUnavailable : public QObject {
    Q_OBJECT

private slots:
    void readReadsAsNoSessionAndSaysWhy() {
        QTest::ignoreMessage(QtWarningMsg, kNoService);
        KeychainTokenStore store;
        std::optional<std::optional<AuthTokens>> result;
        read(&store, &result);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        QVERIFY(!result->has_value());
    }

    void writesSayWhyTheyFailed() {
        QTest::ignoreMessage(QtWarningMsg, kNoService);
        QTest::ignoreMessage(QtWarningMsg, kNoService);
        KeychainTokenStore store;
        store.saveTokens(
            {QStringLiteral("a"), QStringLiteral("r"), QDateTime::currentDateTimeUtc()});
        store.deleteTokens();
        QTRY_VERIFY_WITH_TIMEOUT(!store.isBusy(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestTokenStoreUnavailable)
#include "tst_token_store_unavailable.moc"
