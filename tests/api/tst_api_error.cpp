// The message table, row by row, and the error envelope.

#include "api/APIError.h"

#include <QTest>

using namespace vundel;

using OptText = std::optional<QString>;
// QTest stores column cells by metatype, so the optional is registered here for addColumn and
// QFETCH to carry it. The macro has to stand at global scope.
Q_DECLARE_METATYPE(OptText)

class TestAPIError : public QObject {
    Q_OBJECT

private slots:
    void userMessageTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<OptText>("code");
        QTest::addColumn<OptText>("server");
        QTest::addColumn<QString>("expected");
        // Three kinds of server text feed the rows: absent, worded, and present but empty. The
        // last is an optional that holds an empty string, which userMessage treats differently
        // from none under some codes and statuses.
        const OptText none;
        const OptText said = QStringLiteral("Server says no");
        const OptText empty = QString();

        // Codes win over statuses and messages.
        QTest::newRow("account_deleted")
            << 500 << OptText("account_deleted") << said << "This account was deleted.";
        QTest::newRow("invalid_credentials")
            << 401 << OptText("invalid_credentials") << said
            << QString::fromUtf8("That code didn\u2019t work. Check it or ask for a new one.");
        QTest::newRow("terms_acceptance_required")
            << 403 << OptText("terms_acceptance_required") << said
            << "Accept the current business terms before going live.";
        // One of the codes that lets the server's own sentence through. Presence decides, not
        // content: the empty text in the next row is shown as it is, and only a missing one brings
        // the built-in sentence.
        QTest::newRow("balance_unavailable with message")
            << 409 << OptText("balance_unavailable") << said << "Server says no";
        QTest::newRow("balance_unavailable with empty message")
            << 409 << OptText("balance_unavailable") << empty << "";
        QTest::newRow("balance_unavailable without message")
            << 409 << OptText("balance_unavailable") << none
            << "Your balance is being checked by VUNDEL. Withdrawals are paused until then.";
        QTest::newRow("media_unavailable")
            << 503 << OptText("media_unavailable") << said
            << "Image uploads are unavailable right now. Please try again shortly.";
        QTest::newRow("places_unavailable")
            << 503 << OptText("places_unavailable") << none
            << "Venue search is unavailable right now. You can still type the venue in.";
        QTest::newRow("insufficient_balance")
            << 422 << OptText("insufficient_balance") << said
            << "Your available balance is lower than this amount.";
        QTest::newRow("terms_version_outdated")
            << 409 << OptText("terms_version_outdated") << said
            << "The business terms were updated. Read the new version and accept again.";
        // ACCOUNT_DELETED matches no known code, so the row falls through to its status, 500, and
        // gets the general sentence.
        QTest::newRow("codes are case-sensitive") << 500 << OptText("ACCOUNT_DELETED") << none
                                                  << "Something went wrong. Please try again.";

        // Server text for 400, 409 and 422 when not empty.
        QTest::newRow("400 message") << 400 << none << said << "Server says no";
        // A code without a sentence of its own does not block the server text; the row falls
        // through to the rule for 409.
        QTest::newRow("409 unknown code message")
            << 409 << OptText("slot_taken") << said << "Server says no";
        // For 422 an empty text counts as missing, so the general sentence replaces it.
        QTest::newRow("422 empty message")
            << 422 << none << empty << "Something went wrong. Please try again.";
        // 404 is not among the statuses that show server text, so neither the unknown code nor the
        // message has any effect.
        QTest::newRow("404 message not shown") << 404 << OptText("route_not_found") << said
                                               << "Something went wrong. Please try again.";

        // By status.
        QTest::newRow("401") << 401 << none << said << "Please sign in again.";
        QTest::newRow("403 without message")
            << 403 << none << none << QString::fromUtf8("You don\u2019t have access to this.");
        QTest::newRow("403 with message") << 403 << none << said << "Server says no";
        // 403 tests for presence only, so an empty text yields an empty message, where 422 would
        // fall back to the general sentence.
        QTest::newRow("403 with empty message") << 403 << none << empty << "";
        QTest::newRow("429") << 429 << none << none
                             << "Too many tries. Wait a minute and try again.";
        QTest::newRow("503") << 503 << none << said
                             << "VUNDEL is having trouble right now. Please try again shortly.";
        QTest::newRow("500") << 500 << none << said << "Something went wrong. Please try again.";
        // Status 0 stands for no answer in the client tests. The table has no sentence for it;
        // there the can't-reach wording travels as the error's own message.
        QTest::newRow("0") << 0 << none << none << "Something went wrong. Please try again.";
    }
    // Runs once for each row above. The function is pure, so no server or fixture is needed.
    void userMessageTable() {
        QFETCH(int, status);
        QFETCH(OptText, code);
        QFETCH(OptText, server);
        QFETCH(QString, expected);
        QCOMPARE(userMessage(status, code, server), expected);
    }

    void apostrophesAreTypographic() {
        // U+2019 must be present and the plain ASCII apostrophe absent, so a retyped or wrongly
        // decoded sentence fails here.
        QVERIFY(messages::kCantReach.contains(QChar(0x2019)));
        QVERIFY(!messages::kCantReach.contains(u'\''));
    }

    // The first comparison builds an equal value from separate strings; the next two change one
    // field each, the code and then the status, so leaving either out of the comparison would
    // fail.
    void equalityComparesAllFields() {
        const APIError a(409, QStringLiteral("x"), QStringLiteral("m"));
        QVERIFY(a == APIError(409, QStringLiteral("x"), QStringLiteral("m")));
        QVERIFY(a != APIError(409, std::nullopt, QStringLiteral("m")));
        QVERIFY(a != APIError(422, QStringLiteral("x"), QStringLiteral("m")));
        // what() returns bytes, which must decode as UTF-8 to the message alone, without status or
        // code.
        QCOMPARE(QString::fromUtf8(a.what()), "m");
    }

    // Bodies a failed answer may carry. Anything without a usable error object has to read as no
    // code and no message, and reading it must not throw.
    void envelope_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<OptText>("code");
        QTest::addColumn<OptText>("message");
        QTest::newRow("full") << QByteArray(R"({"error":{"code":"c","message":"m"}})")
                              << OptText("c") << OptText("m");
        QTest::newRow("code only")
            << QByteArray(R"({"error":{"code":"c"}})") << OptText("c") << OptText();
        QTest::newRow("null error") << QByteArray(R"({"error":null})") << OptText() << OptText();
        QTest::newRow("no error") << QByteArray(R"({"detail":"x"})") << OptText() << OptText();
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << OptText() << OptText();
        QTest::newRow("empty") << QByteArray() << OptText() << OptText();
        // A code of the wrong type spoils the whole error object: the message "m" is well formed,
        // yet it is expected to be dropped too.
        QTest::newRow("mistyped code")
            << QByteArray(R"({"error":{"code":7,"message":"m"}})") << OptText() << OptText();
    }
    void envelope() {
        QFETCH(QByteArray, body);
        QFETCH(OptText, code);
        QFETCH(OptText, message);
        const ErrorEnvelope e = ErrorEnvelope::read(body);
        // The conditional folds a missing error object and one without members into the same null,
        // so a row needs just two expected values.
        QCOMPARE(e.error ? e.error->code : OptText(), code);
        QCOMPARE(e.error ? e.error->message : OptText(), message);
    }
};

// No window is needed, so the test runs on a core application. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAPIError)
#include "tst_api_error.moc"
