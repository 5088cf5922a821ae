// The edit sheet: the goal filter and the Save rules, the edits mapped to the exact members
// of the one update command, a past schedule that the picker clamps never sent, and saving
// over the stand-in's console.

#include "Barriers.h"
#include "Fixture.h"
#include "SessionRecords.h"
#include "live/ConsoleSocket.h"
#include "model/TextFormatting.h"
#include "screens/session/EditSessionSheet.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

class TestSessionEdit : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after each test function and after each data row, so runPosted gets
    // its turn between rows too.
    void cleanup() { runPosted(); }
    void goalFilter_data();
    void goalFilter();
    void saveRules_data();
    void saveRules();
    void changes_data();
    void changes();
    void pastScheduleIsNeverSentByItself();
    void startsShowsOnlyWhileScheduled();
    void startPickerFollowsTheLocale_data();
    void startPickerFollowsTheLocale();
    void saveOverTheConsole();
    void failedSaveKeepsTheEdits();
    void shownAgainKeepsWhatWasTyped();
    void followsTheSessionWhileOpen();
    void aDraftThatGoesLiveLosesItsSchedule();
};

namespace {

// The expected values of the tables lean on this title and on the goal 12: changing either makes
// the "no change" row report a change. Two days ahead keeps the start in the future however long
// the run takes.
Session draft() {
    Session s = makeSnapshot(SessionState::draft).session;
    s.title = "Friday night";
    s.scheduledStartAt = QDateTime::currentDateTimeUtc().addDays(2);
    s.tipGoal = 12;
    return s;
}

/// The command's members without "type" and "ref", as compact JSON.
QString members(const std::optional<ConsoleCommand::UpdateSession>& update) {
    // No command at all is not the same as a command without members, which would print as {}, so
    // it gets a word of its own.
    if (!update)
        return QStringLiteral("nothing");
    // The command passes through its real encoder and is parsed again, so the tables compare what
    // would go on the wire. QJsonObject sorts its keys, so an expected text with several members
    // must list them alphabetically.
    QJsonObject o = QJsonDocument::fromJson(
                        ConsoleCommand::updateSession(*update).encode(std::nullopt).toUtf8())
                        .object();
    // The type is the same for all updates and would only lengthen the expected strings. There is
    // no ref to remove, because encode was given std::nullopt.
    o.remove("type");
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// The second column is what the field keeps, not what may be saved: digits of other scripts stay
// in the field, yet saveRules_data expects Save to be disabled for them.
void TestSessionEdit::goalFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The sign, the letters and the inner blank all go and the digits close up: "-1a2 b+" leaves 1
    // and 2, so "12".
    QTest::newRow("letters and signs go") << "-1a2 b+"
                                          << "12";
    QTest::newRow("pasted text keeps digits") << "about 40 gifts!"
                                              << "40";
    QTest::newRow("other scripts stay") << "١٢"
                                        << "١٢";
    // Mathematical bold digits: each takes two UTF-16 units, and stays as a BMP digit does.
    QTest::newRow("digits outside the BMP stay") << QString::fromUcs4(U"a1\U0001D7CE\U0001D7CF")
                                                 << QString::fromUcs4(U"1\U0001D7CE\U0001D7CF");
}

void TestSessionEdit::goalFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ScreenTestKit kit{liveSessionStart()};
    EditSessionSheet sheet(kit.context, draft(), kit.live->console());
    // On a QLineEdit, setText emits textChanged but not textEdited, so the filter has to act on
    // text set by code as well as on typing.
    sheet.goalField()->setText(typed);
    QCOMPARE(sheet.goalField()->text(), kept);
}

// A title needs two visible characters after trimming; a goal is either empty or 1 to 10,000 in
// ASCII digits. Apart from "as loaded", a row changes one field and leaves the other valid, so a
// failure points at one rule.
void TestSessionEdit::saveRules_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("goal");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("as loaded") << "Friday night"
                               << "12" << true;
    QTest::newRow("one character") << "F"
                                   << "12" << false;
    // Five characters long, but one after trimming, so the count has to be taken on the trimmed
    // title.
    QTest::newRow("one character in spaces") << "  F  "
                                             << "12" << false;
    QTest::newRow("two characters") << "Fr"
                                    << "12" << true;
    // Characters as the user sees them, however many code points or UTF-16 units they take.
    QTest::newRow("one emoji") << QString::fromUtf8("🎉") << "12" << false;
    // Two code points, the letter and the combining accent, make one character. Counting code
    // points would enable Save here.
    QTest::newRow("one letter with its accent") << QString::fromUtf8("e\u0301") << "12" << false;
    QTest::newRow("one flag") << QString::fromUtf8("🇷🇼") << "12" << false;
    // This string and the flag above are both four UTF-16 units long, but here they make two
    // characters and there one, so the length of the string cannot decide.
    QTest::newRow("two emoji") << QString::fromUtf8("🎉🎉") << "12" << true;
    QTest::newRow("goal 0") << "Friday night"
                            << "0" << false;
    QTest::newRow("goal 10,001") << "Friday night"
                                 << "10001" << false;
    QTest::newRow("goal 10,000") << "Friday night"
                                 << "10000" << true;
    QTest::newRow("goal 1") << "Friday night"
                            << "1" << true;
    // An empty goal is a valid edit, since it means no goal; changes_data shows the command it
    // leads to.
    QTest::newRow("no goal") << "Friday night"
                             << "" << true;
    // The filter lets these digits through, so it is the Save rule that has to refuse them.
    QTest::newRow("other digits") << "Friday night"
                                  << "١٢" << false;
    QTest::newRow("digits outside the BMP")
        << "Friday night" << QString::fromUcs4(U"1\U0001D7CE") << false;
}

// The button is read right after the fields are set, without returning to the event loop, so the
// sheet must update it synchronously. The title is set first, so its rule has to survive the later
// change of the goal.
void TestSessionEdit::saveRules() {
    QFETCH(QString, title);
    QFETCH(QString, goal);
    QFETCH(bool, enabled);
    ScreenTestKit kit{liveSessionStart()};
    EditSessionSheet sheet(kit.context, draft(), kit.live->console());
    sheet.titleField()->setText(title);
    sheet.goalField()->setText(goal);
    QCOMPARE(sheet.saveButton()->isEnabled(), enabled);
}

void TestSessionEdit::changes_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<int>("startShift"); // seconds from the session's start; 0: unchanged
    QTest::addColumn<QString>("goal");
    QTest::addColumn<QString>("sent");
    const int draftState = int(SessionState::draft), live = int(SessionState::live);
    QTest::newRow("no change") << draftState << "Friday night" << true << 0 << "12"
                               << "nothing";
    // The title is trimmed before it is compared, so blanks around the same words are no edit.
    QTest::newRow("same title retyped with blanks")
        << draftState << "  Friday night " << true << 0 << "12"
        << "nothing";
    QTest::newRow("new title trimmed") << draftState << " Saturday night " << true << 0 << "12"
                                       << R"({"title":"Saturday night"})";
    // The goal is compared as a number, not as text: 0012 is 12, which the session already has, so
    // no command is built.
    QTest::newRow("0012 sends 12 when it was 12")
        << draftState << "Friday night" << true << 0 << "0012"
        << "nothing";
    QTest::newRow("0040 sends 40") << draftState << "Friday night" << true << 0 << "0040"
                                   << R"({"tip_goal":40})";
    // A member left out means that the value stays as it is, so taking the goal away needs a flag
    // of its own. The schedule works the same way in the next row.
    QTest::newRow("clearing the goal") << draftState << "Friday night" << true << 0 << ""
                                       << R"({"clear_tip_goal":true})";
    QTest::newRow("schedule off") << draftState << "Friday night" << false << 0 << "12"
                                  << R"({"clear_schedule":true})";
    // The switch is off and the start is an hour later, two schedule edits at once, and both are
    // ignored because the state is live. On a draft the switch alone gives clear_schedule, as in
    // the row above.
    QTest::newRow("live never sends a schedule") << live << "Friday night" << false << 3600 << "12"
                                                 << "nothing";
}

void TestSessionEdit::changes() {
    QFETCH(int, state);
    QFETCH(QString, title);
    QFETCH(bool, scheduled);
    QFETCH(int, startShift);
    QFETCH(QString, goal);
    QFETCH(QString, sent);
    Session s = draft();
    s.state = SessionState(state);
    // The shift starts from this session's own start. A second call of draft() would read the
    // clock again, and the milliseconds between the two could pass for an edit in the rows with
    // shift 0.
    const std::optional<Date> start = s.scheduledStartAt->addSecs(startShift);
    QCOMPARE(members(EditSessionSheet::changes(s, title, scheduled, start, goal)), sent);
}

void TestSessionEdit::startsShowsOnlyWhileScheduled() {
    ScreenTestKit kit{liveSessionStart()};
    Session s = draft();
    s.scheduledStartAt.reset();
    EditSessionSheet sheet(kit.context, s, kit.live->console());
    // isVisible is false for any child of a hidden window, so without this the checks for hidden
    // parts would prove nothing and those for visible parts would fail.
    sheet.show();
    auto* scheduled = sheet.findChild<QCheckBox*>();
    QVERIFY(scheduled && !scheduled->isChecked());
    // Neither the picker nor its label while Scheduled is off.
    QVERIFY(!sheet.startPicker()->isVisible());
    QVERIFY(!sheet.startsLabel()->isVisible());
    scheduled->setChecked(true);
    QVERIFY(sheet.startPicker()->isVisible());
    QVERIFY(sheet.startsLabel()->isVisible());
    scheduled->setChecked(false);
    QVERIFY(!sheet.startsLabel()->isVisible());
    // A live session has no schedule at all.
    EditSessionSheet live(kit.context, makeSnapshot(SessionState::live).session,
                          kit.live->console());
    // Opened on a live session, the sheet has no schedule widgets, and the accessors return null.
    // Opened on a draft, the widgets exist and are merely hidden, so code using them has to check
    // the pointers first.
    QVERIFY(!live.startPicker() && !live.startsLabel());
}

void TestSessionEdit::startPickerFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("twelveHour");
    QTest::newRow("en_US") << "en_US" << true;
    QTest::newRow("en_GB") << "en_GB" << false;
    // The same language as en_US but a 24-hour clock, so the picker has to go by the whole locale
    // and not by the language.
    QTest::newRow("en_RW") << "en_RW" << false;
}

void TestSessionEdit::startPickerFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(bool, twelveHour);
    const QLocale l(locale);
    // The default locale is set before the kit and the sheet exist, so whatever reads it while
    // being built sees the one under test.
    QLocale::setDefault(l);
    // A failing QCOMPARE returns from the function at once; the guard restores the locale on that
    // path too, so later tests do not inherit it.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    ScreenTestKit kit{liveSessionStart()};
    EditSessionSheet sheet(kit.context, draft(), kit.live->console());
    QDateTimeEdit* picker = sheet.startPicker();
    // The start as every other date of the app shows it.
    QCOMPARE(picker->text(), abbreviatedDateTimeText(picker->dateTime(), l));
    // In Qt's date formats AP or ap stands for the AM/PM mark, so its presence tells a 12-hour
    // clock.
    QCOMPARE(picker->displayFormat().contains("ap", Qt::CaseInsensitive), twelveHour);
}

void TestSessionEdit::pastScheduleIsNeverSentByItself() {
    ScreenTestKit kit{liveSessionStart()};
    Session s = draft();
    s.scheduledStartAt = QDateTime::currentDateTimeUtc().addDays(-1);
    EditSessionSheet sheet(kit.context, s, kit.live->console());
    sheet.show();
    // The picker cannot show a past moment; the schedule as edited stays the original.
    QVERIFY(sheet.startPicker()->dateTime() > s.scheduledStartAt->toLocalTime());
    // The sheet gives back the original start although its picker shows a later one. Were startAt
    // read from the picker, the clamped moment would count as an edit and the command below would
    // carry a schedule.
    QCOMPARE(sheet.startAt(), s.scheduledStartAt);
    QCOMPARE(members(EditSessionSheet::changes(s, "Friday night!", true, sheet.startAt(), "12")),
             QStringLiteral(R"({"title":"Friday night!"})"));
    // A draft without a schedule starts the picker an hour ahead.
    Session unscheduled = draft();
    unscheduled.scheduledStartAt.reset();
    EditSessionSheet other(kit.context, unscheduled, kit.live->console());
    QVERIFY(!other.scheduledSwitch()->isChecked());
    const qint64 ahead = QDateTime::currentDateTimeUtc().secsTo(*other.startAt());
    // The hour runs from the building of the sheet, so slightly less than 3600 seconds may be
    // left; the lower bound allows for a slow run.
    QVERIFY(ahead > 3590 && ahead <= 3600);
}

void TestSessionEdit::saveOverTheConsole() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    // The snapshot arrives over the socket some time after the refresh, and the next line
    // dereferences the optional, so it has to be there first.
    QTRY_VERIFY(kit.live->console()->snapshot().has_value());
    const Session live = kit.live->console()->snapshot()->session;
    {
        EditSessionSheet sheet(kit.context, live, kit.live->console());
        sheet.show();
        QVERIFY(!sheet.scheduledSwitch()); // no schedule section while live
        sheet.saveButton()->click();
        QTRY_VERIFY(!sheet.isVisible());
        // Answered after anything sent before it on the console.
        runPosted();
        QVERIFY(await(kit.live->console()->send(ConsoleCommand::resync())).ok());
        // The count means something only behind the resync: read right after the click, it would
        // be 0 even with a command still on its way.
        QCOMPARE(kit.commandCount("update_session"), 0);
    }
    EditSessionSheet sheet(kit.context, live, kit.live->console());
    sheet.show();
    sheet.titleField()->setText("Sunday Brunch, unplugged");
    sheet.goalField()->setText("45");
    sheet.saveButton()->click();
    QTRY_COMPARE(kit.commandCount("update_session"), 1);
    QTRY_VERIFY(!sheet.isVisible());
    const QJsonObject sent = kit.wire().commands().last();
    QCOMPARE(sent.value("title").toString(), QStringLiteral("Sunday Brunch, unplugged"));
    QCOMPARE(sent.value("tip_goal").toInt(), 45);
    QVERIFY(!sent.contains("scheduled_start_at"));
    QTRY_COMPARE(kit.live->console()->snapshot()->session.tipGoal, std::optional<qint64>(45));
}

void TestSessionEdit::failedSaveKeepsTheEdits() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    QTRY_VERIFY(kit.live->console()->snapshot().has_value());
    const Session live = kit.live->console()->snapshot()->session;
    EditSessionSheet sheet(kit.context, live, kit.live->console());
    sheet.show();
    // Switched off before the connections drop, so a quick reconnect cannot bring a snapshot at
    // once. The save has to be tried while the status is not live.
    kit.wire().setSnapshotOnConnect(false);
    kit.wire().dropConnections();
    QTRY_VERIFY(kit.live->console()->status() != LiveSocket::Status::live);
    sheet.titleField()->setText("New name");
    sheet.saveButton()->click();
    QTRY_COMPARE(sheet.errorMessage(),
                 QStringLiteral("Not connected. Wait a moment and try again."));
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.titleField()->text(), QStringLiteral("New name"));
    kit.wire().setSnapshotOnConnect(true);
}

// Minimising and restoring the window hides and shows the sheet again: the fields were
// filled once, when it was presented, and keep what the performer typed since.
void TestSessionEdit::shownAgainKeepsWhatWasTyped() {
    ScreenTestKit kit{liveSessionStart()};
    EditSessionSheet sheet(kit.context, draft(), kit.live->console());
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // All three fields move away from what draft() gave them, so a refill on a later show would be
    // seen in whichever field it touched.
    sheet.titleField()->setText("Saturday late");
    sheet.goalField()->setText("30");
    sheet.scheduledSwitch()->setChecked(false);
    sheet.hide();
    sheet.show();
    sheet.showMinimized();
    sheet.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QCOMPARE(sheet.titleField()->text(), QStringLiteral("Saturday late"));
    QCOMPARE(sheet.goalField()->text(), QStringLiteral("30"));
    QVERIFY(!sheet.scheduledSwitch()->isChecked());
    QVERIFY(sheet.saveButton()->isEnabled());
}

void TestSessionEdit::followsTheSessionWhileOpen() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    QTRY_VERIFY(kit.live->console()->snapshot().has_value());
    ConsoleSocket* console = kit.live->console();
    const Session opened = console->snapshot()->session;
    EditSessionSheet sheet(kit.context, opened, console);
    sheet.show();
    sheet.titleField()->setText("Brunch, unplugged");
    sheet.goalField()->setText("30");
    // Another device sets the goal and the title meanwhile.
    ConsoleCommand::UpdateSession elsewhere;
    // The goal from elsewhere equals the one typed above and the title does not. The save further
    // down must therefore send the title and leave the goal out.
    elsewhere.tipGoal = 30;
    elsewhere.title = QStringLiteral("Brunch from elsewhere");
    QVERIFY(await(console->send(ConsoleCommand::updateSession(elsewhere))).ok());
    // The sheet's own session is waited for, not the console's snapshot, because the save compares
    // the fields with that one.
    QTRY_COMPARE(sheet.session().tipGoal, std::optional<qint64>(30));
    // What the performer typed stays.
    QCOMPARE(sheet.titleField()->text(), QStringLiteral("Brunch, unplugged"));
    QCOMPARE(sheet.goalField()->text(), QStringLiteral("30"));
    const int before = kit.commandCount("update_session");
    sheet.saveButton()->click();
    QTRY_COMPARE(kit.commandCount("update_session"), before + 1);
    // Only what differs from the session as it is now.
    const QJsonObject sent = kit.wire().commands().last();
    QCOMPARE(sent.value("title").toString(), QStringLiteral("Brunch, unplugged"));
    QVERIFY(!sent.contains("tip_goal"));
    QVERIFY(!sent.contains("clear_tip_goal") || !sent.value("clear_tip_goal").toBool());

    // A field left alone takes the new value.
    EditSessionSheet other(kit.context, console->snapshot()->session, console);
    // Emptied first, so that this update changes the goal alone and the title sent earlier does
    // not go out again.
    elsewhere = {};
    elsewhere.tipGoal = 60;
    QVERIFY(await(console->send(ConsoleCommand::updateSession(elsewhere))).ok());
    QTRY_COMPARE(other.goalField()->text(), QStringLiteral("60"));
    QCOMPARE(other.titleField()->text(), console->snapshot()->session.title);
}

void TestSessionEdit::aDraftThatGoesLiveLosesItsSchedule() {
    ScreenTestKit kit{liveSessionStart()};
    kit.endActiveSessions();
    QVERIFY(kit.refresh());
    const QString draftId = QString::fromLatin1(standin::Fixture::draftSession);
    // A socket of the test's own, as this sheet needs the draft and not the session the kit
    // follows. It is declared before the sheet that points to it, so it is destroyed after it.
    ConsoleSocket own(kit.h.api.get(), shortLiveTiming());
    own.connectSession(draftId);
    QTRY_VERIFY(own.snapshot().has_value());
    EditSessionSheet sheet(kit.context, own.snapshot()->session, &own);
    QDateTime now = QDateTime::currentDateTime();
    // The lambda refers to the variable, so moving it below changes the sheet's time without any
    // waiting.
    sheet.setClock([&] { return now; });
    sheet.show();
    QVERIFY(sheet.scheduledSwitch()->isVisible());
    sheet.scheduledSwitch()->setChecked(true);
    // Time passes; the next word from the console moves the earliest moment on.
    now = now.addSecs(7200);
    ConsoleCommand::UpdateSession elsewhere;
    elsewhere.title = QStringLiteral("Renamed elsewhere");
    QVERIFY(await(own.send(ConsoleCommand::updateSession(elsewhere))).ok());
    QTRY_COMPARE(sheet.titleField()->text(), QStringLiteral("Renamed elsewhere"));
    // The title was waited for first, which shows that the sheet has taken in the update; the
    // picker's minimum has to move with that same update. Whole seconds are compared, so
    // milliseconds play no part.
    QCOMPARE(sheet.startPicker()->minimumDateTime().toSecsSinceEpoch(), now.toSecsSinceEpoch());
    // It goes live from elsewhere: no schedule any more, none is sent.
    QVERIFY(await(own.send(ConsoleCommand::session(SessionAction::start))).ok());
    QTRY_COMPARE(sheet.session().state, SessionState::live);
    // This sheet was built for a draft, so the switch and the picker still exist and are only
    // hidden, unlike in a sheet opened on a live session.
    QVERIFY(!sheet.scheduledSwitch()->isVisible());
    QVERIFY(!sheet.startPicker()->isVisible());
    sheet.goalField()->setText("15");
    const int before = kit.commandCount("update_session");
    sheet.saveButton()->click();
    QTRY_COMPARE(kit.commandCount("update_session"), before + 1);
    // The switch was left on when it was hidden, yet neither a start nor a clearing of the
    // schedule goes out with the goal.
    const QJsonObject sent = kit.wire().commands().last();
    QCOMPARE(sent.value("tip_goal").toInt(), 15);
    QVERIFY(!sent.contains("scheduled_start_at"));
    QVERIFY(!sent.value("clear_schedule").toBool());
    own.disconnectSession();
}

// The class with Q_OBJECT stands in this .cpp, so the code moc makes for it has to be included
// below.
QTEST_MAIN(TestSessionEdit)
#include "tst_session_edit.moc"
