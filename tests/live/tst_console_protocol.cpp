// The console's wire format: every incoming frame decoded with the shared coder, every
// outgoing command encoded, with the defaults and refusals that matter.

#include "live/ConsoleCommand.h"
#include "live/ServerFrame.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vundel;

// Checks both directions of the console's JSON protocol as text, with no socket involved. Incoming
// frames are put together from the record constants below, decoded into a ServerFrame and then
// examined by kind or by member. Outgoing commands are encoded, with or without a ref, and
// compared with the expected JSON as parsed objects. The rows also pin down which members are
// required, which have defaults and which are left out when unset.
Q_DECLARE_METATYPE(vundel::ConsoleCommand)

class TestConsoleProtocol : public QObject {
    Q_OBJECT

private slots:
    void frameKinds_data();
    void frameKinds();
    void answersAndTheirDefaults_data();
    void answersAndTheirDefaults();
    void recordsInsideFrames();
    void commands_data();
    void commands();
    void reportReasonsAndTargets();
};

namespace {

// One record carries both time forms, without a fraction and with microseconds, so every frame
// built from it needs both to decode.
QByteArray session(const char* state = "live") {
    return QByteArray(R"({"id":"ses_1","owner_account_id":"acc_1","performer_id":"prf_1",)"
                      R"("title":"Brunch","state":")") +
           state +
           R"(","created_at":"2025-03-01T10:00:00Z","updated_at":"2025-03-01T10:00:00.123456Z"})";
}

// Has no session_id, which recordsInsideFrames() relies on. The amounts agree: 2000 less 200 is
// 1800.
const QByteArray kTip =
    R"({"id":"tip_1","sender_account_id":"acc_9","username":"aline.m","amount_minor":2000,)"
    R"("fee_minor":200,"net_minor":1800,"currency":"RWF","confirmed_at":"2025-03-01T10:05:00Z"})";
// Gross less fee gives net: 10500 - 1050 = 9450.
const QByteArray kTotals =
    R"({"count":5,"gross_minor":10500,"fee_minor":1050,"net_minor":9450,"currency":"RWF"})";
const QByteArray kReactions = R"({"total":4,"heart":1,"fire":1,"clap":1,"party":1})";
// The status "skipped" is on purpose one that RequestStatus has no value for.
const QByteArray kRequest =
    R"({"id":"req_1","session_id":"ses_1","requester_account_id":"acc_9","username":"eric",)"
    R"("title":"Malaika","status":"skipped","verified_tipper":true,)"
    R"("created_at":"2025-03-01T10:00:00Z","updated_at":"2025-03-01T10:00:00Z"})";
const QByteArray kMessage =
    R"({"id":"msg_1","session_id":"ses_1","sender_account_id":"acc_9","username":"eric",)"
    R"("body":"Hi","kind":"message","gift":false,"created_at":"2025-03-01T10:00:00Z"})";
const QByteArray kBlock =
    R"({"account_id":"acc_8","username":"loud","scope":"session","session_id":"ses_1",)"
    R"("created_at":"2025-03-01T10:00:00Z"})";

// Never contains reactions, which are optional. Without the blocked list the text is still valid
// JSON but no valid snapshot.
QByteArray snapshot(bool withBlocked = true) {
    QByteArray s = R"({"type":"snapshot","session":)" + session() +
                   R"(,"requests":[],"messages":[],"tips":[)" + kTip + R"(],"totals":)" + kTotals +
                   R"(,"cursor":12)";
    if (withBlocked)
        s += R"(,"blocked":[])";
    return s + "}";
}

// as<>() gives null for any kind but the one held, so at most one test succeeds. A kind missing
// from this chain would come out as "unknown".
QString kindOf(const ServerFrame& f) {
    using F = ServerFrame;
    if (f.as<F::SnapshotFrame>())
        return "snapshot";
    if (f.as<F::RequestFrame>())
        return "request";
    if (f.as<F::MessageFrame>())
        return "message";
    if (f.as<F::TipFrame>())
        return "tip";
    if (f.as<F::SessionFrame>())
        return "session";
    if (f.as<F::ReactionsFrame>())
        return "reactions";
    if (f.as<F::BlocksFrame>())
        return "blocks";
    if (f.as<F::Ack>())
        return "ack";
    if (f.as<F::Error>())
        return "error";
    return "unknown";
}

// Parsing both sides makes the comparison independent of member order. It ends the run on bad
// text, because QVERIFY returns without a value and cannot be used in a function that returns one.
QJsonObject parsed(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("not one JSON object: %s", qPrintable(text));
    return doc.object();
}

} // namespace

void TestConsoleProtocol::frameKinds_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("kind"); // "" when it does not decode

    QTest::newRow("snapshot without reactions") << snapshot() << "snapshot";
    QTest::newRow("snapshot without blocked") << snapshot(false) << "";
    QTest::newRow("request") << R"({"type":"request","cursor":3,"request":)" + kRequest + "}"
                             << "request";
    QTest::newRow("message") << R"({"type":"message","cursor":3,"message":)" + kMessage + "}"
                             << "message";
    QTest::newRow("tip") << R"({"type":"tip","cursor":3,"tip":)" + kTip + R"(,"totals":)" +
                                kTotals + "}"
                         << "tip";
    // The cursor is required for a tip, and so are the totals in the next row.
    QTest::newRow("tip without cursor")
        << R"({"type":"tip","tip":)" + kTip + R"(,"totals":)" + kTotals + "}"
        << "";
    QTest::newRow("tip without totals") << R"({"type":"tip","cursor":3,"tip":)" + kTip + "}"
                                        << "";
    // A number sent as text is refused, not converted.
    QTest::newRow("tip with a malformed cursor")
        << R"({"type":"tip","cursor":"3","tip":)" + kTip + R"(,"totals":)" + kTotals + "}"
        << "";
    QTest::newRow("session") << R"({"type":"session","cursor":4,"session":)" + session() + "}"
                             << "session";
    QTest::newRow("reactions") << R"({"type":"reactions","cursor":5,"reactions":)" + kReactions +
                                      "}"
                               << "reactions";
    // Unlike the frames above, blocks carries no cursor.
    QTest::newRow("blocks") << R"({"type":"blocks","blocked":[)" + kBlock + "]}"
                            << "blocks";
    QTest::newRow("blocks without the list") << QByteArray(R"({"type":"blocks"})") << "";
    // The QByteArray has to be spelled out where nothing is concatenated: QTest stores a bare
    // literal as a QString, which does not fit the column.
    QTest::newRow("ack") << QByteArray(R"({"type":"ack","ref":"1"})") << "ack";
    QTest::newRow("error") << QByteArray(R"({"type":"error"})") << "error";
    // Types are matched by case and, as the next row shows, as whole words.
    QTest::newRow("other case") << QByteArray(R"({"type":"Snapshot"})") << "unknown";
    QTest::newRow("begins with a known word") << QByteArray(R"({"type":"tipped"})") << "unknown";
    // Once the type is unknown the other members are not looked at, so a bad cursor does no harm.
    QTest::newRow("unknown with garbage")
        << QByteArray(R"({"type":"hello","cursor":"x"})") << "unknown";
    QTest::newRow("no type") << QByteArray(R"({"cursor":3})") << "";
    QTest::newRow("type not text") << QByteArray(R"({"type":7})") << "";
    QTest::newRow("not JSON") << QByteArray("snapshot please") << "";
    // The top level must be an object, even if the array holds a valid frame.
    QTest::newRow("an array") << QByteArray(R"([{"type":"ack"}])") << "";
}

void TestConsoleProtocol::frameKinds() {
    QFETCH(QByteArray, json);
    QFETCH(QString, kind);
    const std::optional<ServerFrame> frame = ServerFrame::tryDecode(json);
    // A refused frame has no value at all, whereas an unknown type gives a value of kind
    // "unknown".
    QCOMPARE(frame.has_value(), !kind.isEmpty());
    if (frame)
        QCOMPARE(kindOf(*frame), kind);
}

void TestConsoleProtocol::answersAndTheirDefaults_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("ref"); // "-" for none
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("ack without ref") << QByteArray(R"({"type":"ack"})") << "-"
                                     << ""
                                     << "";
    // A null ref counts the same as a missing one.
    QTest::newRow("ack with null ref") << QByteArray(R"({"type":"ack","ref":null})") << "-"
                                       << ""
                                       << "";
    // Code and message have defaults, so an error frame always has something to show.
    QTest::newRow("error with only a ref") << QByteArray(R"({"type":"error","ref":"3"})") << "3"
                                           << "error"
                                           << "Something went wrong.";
    QTest::newRow("error in full")
        << QByteArray(R"({"type":"error","ref":"4","code":"invalid_state","message":"No."})") << "4"
        << "invalid_state"
        << "No.";
}

void TestConsoleProtocol::answersAndTheirDefaults() {
    QFETCH(QByteArray, json);
    QFETCH(QString, ref);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const ServerFrame frame = ServerFrame::decode(json);
    const std::optional<QString> expectedRef =
        ref == "-" ? std::nullopt : std::optional<QString>(ref);
    // For an ack only the ref is compared; the rows leave code and message empty.
    if (const auto* ack = frame.as<ServerFrame::Ack>()) {
        QCOMPARE(ack->ref, expectedRef);
    } else {
        const auto* error = frame.as<ServerFrame::Error>();
        QVERIFY(error);
        QCOMPARE(error->ref, expectedRef);
        QCOMPARE(error->code, code);
        QCOMPARE(error->message, message);
    }
}

void TestConsoleProtocol::recordsInsideFrames() {
    const ServerFrame tip = ServerFrame::decode(R"({"type":"tip","cursor":9,"tip":)" + kTip +
                                                R"(,"totals":)" + kTotals + "}");
    const auto* t = tip.as<ServerFrame::TipFrame>();
    QVERIFY(t);
    QCOMPARE(t->cursor, 9);
    QCOMPARE(t->tip.id, "tip_1");
    QCOMPARE(t->tip.netMinor, 1800);
    // A missing session_id leaves the member unset and does not make the tip invalid.
    QVERIFY(!t->tip.sessionId);
    QCOMPARE(t->totals.count, 5);

    const ServerFrame request =
        ServerFrame::decode(R"({"type":"request","cursor":2,"request":)" + kRequest + "}");
    // An unfamiliar status becomes unknown and the frame still decodes, so one new word does not
    // lose the whole request.
    QCOMPARE(request.as<ServerFrame::RequestFrame>()->request.status, RequestStatus::unknown);

    const ServerFrame whole = ServerFrame::decode(snapshot());
    // Refers into whole, which therefore has to be a named variable that lives as long as s is
    // used.
    const Snapshot& s = whole.as<ServerFrame::SnapshotFrame>()->snapshot;
    QCOMPARE(s.cursor, 12);
    QCOMPARE(s.session.state, SessionState::live);
    // Left out is not the same as zero: the optional stays empty.
    QVERIFY(!s.reactions);
    QCOMPARE(s.tips.size(), 1);
}

void TestConsoleProtocol::commands_data() {
    QTest::addColumn<ConsoleCommand>("command");
    QTest::addColumn<QString>("ref"); // "" for none
    QTest::addColumn<QByteArray>("expected");

    using C = ConsoleCommand;
    QTest::newRow("set request status")
        << C::setRequestStatus("req_1", RequestStatus::playing) << "1"
        << QByteArray(
               R"({"type":"set_request_status","request_id":"req_1","status":"playing","ref":"1"})");
    // The quotes and the line break must be escaped in the JSON. With an empty ref the command has
    // no ref member at all.
    QTest::newRow("announce") << C::announce("Say \"hi\" \u2713\n") << ""
                              << QByteArray(R"({"type":"announce","body":"Say \"hi\" ✓\n"})");
    QTest::newRow("session") << C::session(SessionAction::end) << "2"
                             << QByteArray(R"({"type":"session","action":"end","ref":"2"})");
    // Only what is set gets written; title, start and goal are left out, not sent as null.
    QTest::newRow("update with only a cleared schedule")
        << C::updateSession({.clearSchedule = true}) << "7"
        << QByteArray(R"({"type":"update_session","clear_schedule":true,"ref":"7"})");
    // The 250 ms are there to be dropped: the time is sent as 18:30:00Z.
    const Date start(QDate(2025, 3, 1), QTime(18, 30, 0, 250), Qt::UTC);
    // The false in third place is clearSchedule and does not appear in the JSON, while the true at
    // the end does: these flags are written only when set.
    QTest::newRow("update in full")
        << C::updateSession({"Late jam", start, false, 40, true}) << "8"
        << QByteArray(R"({"type":"update_session","title":"Late jam",)"
                      R"("scheduled_start_at":"2025-03-01T18:30:00Z","tip_goal":40,)"
                      R"("clear_tip_goal":true,"ref":"8"})");
    // Here false is written out, unlike the clear flags of update_session.
    QTest::newRow("block for this session")
        << C::blockUser("acc_8", false) << "3"
        << QByteArray(R"({"type":"block_user","account_id":"acc_8","forever":false,"ref":"3"})");
    QTest::newRow("unblock") << C::unblockUser("acc_8") << "4"
                             << QByteArray(
                                    R"({"type":"unblock_user","account_id":"acc_8","ref":"4"})");
    // The target decides the member name: a gift goes out as tip_id, a message as message_id.
    QTest::newRow("report a gift")
        << C::reportMessage(ReportTarget::gift("tip_1"), ReportReason::sexual) << "5"
        << QByteArray(R"({"type":"report_message","reason":"sexual","tip_id":"tip_1","ref":"5"})");
    QTest::newRow("report a message")
        << C::reportMessage(ReportTarget::message("msg_1"), ReportReason::spam) << "6"
        << QByteArray(
               R"({"type":"report_message","reason":"spam","message_id":"msg_1","ref":"6"})");
    QTest::newRow("resync") << C::resync() << "9" << QByteArray(R"({"type":"resync","ref":"9"})");
    QTest::newRow("presence") << C::active() << "" << QByteArray(R"({"type":"active"})");
}

void TestConsoleProtocol::commands() {
    QFETCH(ConsoleCommand, command);
    QFETCH(QString, ref);
    QFETCH(QByteArray, expected);
    const QString text = command.encode(ref.isEmpty() ? std::nullopt : std::optional<QString>(ref));
    QCOMPARE(parsed(text), parsed(QString::fromUtf8(expected)));
    // Looks for a space after a key's colon or before the next key. A row whose own text held such
    // a sequence would trip it.
    QVERIFY2(!text.contains("\": ") && !text.contains(", \""), "compact");
}

void TestConsoleProtocol::reportReasonsAndTargets() {
    const QList<ReportReason> all = allReportReasons();
    QStringList texts;
    for (ReportReason r : all)
        texts << enumText(r);
    // Fixes both the words and their order.
    QCOMPARE(texts, QStringList({"spam", "abuse", "sexual", "other"}));
    QCOMPARE(ReportTarget::gift("a"), ReportTarget::gift("a"));
    // The same id under another kind is another target.
    QVERIFY(!(ReportTarget::gift("a") == ReportTarget::message("a")));
    QVERIFY(!(ReportTarget::gift("a") == ReportTarget::gift("b")));
}

QTEST_GUILESS_MAIN(TestConsoleProtocol)
#include "tst_console_protocol.moc"
