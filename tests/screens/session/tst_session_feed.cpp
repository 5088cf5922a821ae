// The feed of a session: the order of gifts and messages, what can be reported or flagged,
// the list model that follows each frame, and the feed section around it.

#include "SessionRecords.h"
#include "model/TextFormatting.h"
#include "screens/common/AreaService.h"
#include "screens/session/FeedItem.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedSection.h"
#include "screens/session/FeedView.h"
#include "screens/settings/SettingsService.h"
#include "ui/ActivityRow.h"
#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"
#include "ui/SelectableText.h"
#include "ui/Spring.h"
#include "ui/StyledLabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTextCursor>

#include <type_traits>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Both types travel in a QVariant, through the data columns and the signal spies, and need a
// metatype for that. The macro specialises a Qt template, so it stands at global scope, outside
// the namespaces.
Q_DECLARE_METATYPE(vundel::FeedItem)
Q_DECLARE_METATYPE(std::optional<vundel::ReportTarget>)

using namespace vundel;
using namespace vundel::testing;
using Kind = SnapshotChange::Kind;

// The model tests take feedItems, worked out afresh from the snapshot, as the truth, and check
// that the model's step-by-step updates reach the same order. The section and view tests drive
// real widgets, with a console that was never connected where one is needed; the last test alone
// sends over the kit's console.
class TestSessionFeed : public QObject {
    Q_OBJECT

private slots:
    void emptySnapshotGivesAnEmptyFeed();
    void feedOrderAndTies();
    void giftFlaggedMessagesAreLeftOut();
    void idsAndAuthors();
    void reportTarget_data();
    void reportTarget();
    void canFlag_data();
    void canFlag();
    void amountText();
    void modelInsertsOneRowPerAddedItem();
    void modelPlacesTiesAsTheFeedDoes_data();
    void modelPlacesTiesAsTheFeedDoes();
    void modelReplacesInPlace();
    void modelDiffsWithoutAChange_data();
    void modelDiffsWithoutAChange();
    void modelFollowsBlocks();
    void sectionShowsBlockedFansAndTheEmptyText();
    void sectionMenusAndTooltips();
    void flagLightsWhileReporting();
    void blockedFansScrollWithTheFeed();
    void rowsAndFlagsFromTheKeyboard();
    void rowsAndFlagsForScreenReaders();
    void currentRowTextCanBeSelected();
    void longWordsWrapInsideTheRow();
    void newRowsSlideInAndFlagsLightOnSprings();
    void rowsAreFoundByIdWithoutACopy();
    void blockedFansFromTheKeyboardAndScreenReaders();
    void unblockIsSentOncePerFanWhileItWaits();
};

namespace {

/// The same as `feedItems` by id, the way the model holds it.
QStringList ids(const QList<FeedItem>& items) {
    // An id starts with t for a gift and m for a message, so these lists show the kind of each row
    // as well as its place.
    QStringList out;
    for (const FeedItem& i : items)
        out << i.id();
    return out;
}

QStringList modelIds(const FeedModel& model) {
    return ids(model.items());
}

} // namespace

void TestSessionFeed::emptySnapshotGivesAnEmptyFeed() {
    QVERIFY(feedItems(makeSnapshot()).isEmpty());
}

void TestSessionFeed::feedOrderAndTies() {
    Snapshot s = makeSnapshot();
    // Neither list is in order of time: the gift at 5 stands last, and the message at 30 stands
    // between two at 20. The feed has to sort by time and still keep the order of each list among
    // equals.
    s.tips = {makeTip("a", at(10)), makeTip("b", at(20)), makeTip("c", at(20)),
              makeTip("d", at(5))};
    s.messages = {makeMessage("x", at(20), "same time as b and c"), makeMessage("y", at(30), "new"),
                  makeMessage("z", at(20), "another at 20")};
    // Newest first; at 20 the gifts first in the tip list's order, then the messages in
    // the message list's order.
    QCOMPARE(ids(feedItems(s)), (QStringList{"my", "tb", "tc", "mx", "mz", "ta", "td"}));
}

void TestSessionFeed::giftFlaggedMessagesAreLeftOut() {
    Snapshot s = makeSnapshot();
    s.tips = {makeTip("1", at(10), QStringLiteral("Murakoze"))};
    // The last argument marks the message as one that came with a gift. The gift already carries
    // the same words, so a row for this record would show them twice.
    s.messages = {makeMessage("1", at(10), "Murakoze", MessageKind::message, true)};
    const QList<FeedItem> feed = feedItems(s);
    QCOMPARE(feed.size(), 1);
    QCOMPARE(feed[0].id(), QStringLiteral("t1"));
    QCOMPARE(feed[0].text(), std::optional<QString>("Murakoze"));
}

void TestSessionFeed::idsAndAuthors() {
    // The gift and the message share the number 42 on purpose: the prefix alone keeps their ids
    // apart, and the model looks up its rows by id.
    const FeedItem gift = FeedItem::gift(makeTip("42", at(1)));
    const FeedItem message = FeedItem::message(makeMessage("42", at(1), "hi"));
    const FeedItem announcement =
        FeedItem::message(makeMessage("43", at(1), "Break", MessageKind::announcement));
    QCOMPARE(gift.id(), QStringLiteral("t42"));
    QCOMPARE(message.id(), QStringLiteral("m42"));
    QCOMPARE(gift.author(), QStringLiteral("aline.m"));
    QCOMPARE(announcement.author(), QStringLiteral("You · announcement"));
    // A gift without a message has no text at all, which is a different value from an empty
    // string.
    QCOMPARE(gift.text(), std::nullopt);
}

// An item can be reported when it shows words of a fan. The target carries the id of the record
// itself, "m1", and not the feed's id, which would be "mm1" here.
void TestSessionFeed::reportTarget_data() {
    QTest::addColumn<FeedItem>("item");
    QTest::addColumn<std::optional<ReportTarget>>("target");
    const auto none = std::optional<ReportTarget>();
    QTest::newRow("message") << FeedItem::message(makeMessage("m1", at(1), "hello"))
                             << std::optional(ReportTarget::message("m1"));
    // Text is not trimmed for this check: three blanks count as words, while the empty message in
    // the next row does not.
    QTest::newRow("blank message counts as text")
        << FeedItem::message(makeMessage("m2", at(1), "   "))
        << std::optional(ReportTarget::message("m2"));
    QTest::newRow("empty message") << FeedItem::message(makeMessage("m3", at(1), "")) << none;
    QTest::newRow("announcement") << FeedItem::message(makeMessage("m4", at(1), "Break",
                                                                   MessageKind::announcement))
                                  << none;
    // The notice is recognised by its exact text. The next two rows add a trailing blank and
    // change the case of the first letter, and each then counts as an ordinary message that can be
    // reported.
    QTest::newRow("removed by the service")
        << FeedItem::message(makeMessage("m5", at(1), "This message was removed by VUNDEL."))
        << none;
    QTest::newRow("removed text with a blank")
        << FeedItem::message(makeMessage("m6", at(1), "This message was removed by VUNDEL. "))
        << std::optional(ReportTarget::message("m6"));
    QTest::newRow("removed text in another case")
        << FeedItem::message(makeMessage("m7", at(1), "this message was removed by VUNDEL."))
        << std::optional(ReportTarget::message("m7"));
    QTest::newRow("gift with message") << FeedItem::gift(makeTip("t1", at(1), QString("Wow")))
                                       << std::optional(ReportTarget::gift("t1"));
    QTest::newRow("gift without message") << FeedItem::gift(makeTip("t2", at(1))) << none;
    // An empty message on a gift gives the same result as none, so both forms have to be handled.
    QTest::newRow("gift with empty message")
        << FeedItem::gift(makeTip("t3", at(1), QString(""))) << none;
}

void TestSessionFeed::reportTarget() {
    QFETCH(FeedItem, item);
    QFETCH(std::optional<ReportTarget>, target);
    QCOMPARE(item.reportTarget(), target);
}

// senderBlocked says whether the sender is put on the block list, blocked what isBlockedItem must
// answer. The two differ for an announcement.
void TestSessionFeed::canFlag_data() {
    QTest::addColumn<FeedItem>("item");
    QTest::addColumn<bool>("console");
    QTest::addColumn<bool>("senderBlocked");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("flag");
    // The three items cover the cases of the flag: a message can be reported, a bare gift offers
    // only the blocking of its sender, and an announcement offers neither.
    const FeedItem message = FeedItem::message(makeMessage("m1", at(1), "hello"));
    const FeedItem bare = FeedItem::gift(makeTip("t1", at(1)));
    const FeedItem announcement = FeedItem::message(
        makeMessage("m2", at(1), "Break", MessageKind::announcement, false, "acc_me"));
    QTest::newRow("message") << message << true << false << false << true;
    QTest::newRow("message, no console") << message << false << false << false << false;
    // Blocking does not use up the report: the message still has words to report, so its flag
    // stays.
    QTest::newRow("reportable from a blocked fan") << message << true << true << true << true;
    QTest::newRow("bare gift: block the sender") << bare << true << false << false << true;
    // With no words to report, blocking is all the flag could do here, and that is already done,
    // so the flag goes.
    QTest::newRow("bare gift from a blocked fan") << bare << true << true << true << false;
    QTest::newRow("announcement") << announcement << true << false << false << false;
    // The host's own id is on the list, and still the announcement does not count as blocked: its
    // kind decides before the list does.
    QTest::newRow("announcement, own id blocked") << announcement << true << true << false << false;
}

void TestSessionFeed::canFlag() {
    QFETCH(FeedItem, item);
    QFETCH(bool, console);
    QFETCH(bool, senderBlocked);
    QFETCH(bool, blocked);
    QFETCH(bool, flag);
    QList<Block> blocks;
    // The block carries the sender's account id with an unrelated name, so a match can only come
    // from the id.
    if (senderBlocked)
        blocks << makeBlock(item.senderAccountId(), "someone", BlockScope::forever);
    QCOMPARE(isBlockedItem(item, blocks), blocked);
    QCOMPARE(canFlagItem(item, console, blocks), flag);

    // The same question is now put to the model, which must give through its roles what the free
    // functions gave above.
    FeedModel model;
    Snapshot s = makeSnapshot();
    // The item is turned back into a snapshot holding just its record, so it becomes row 0. The
    // kind decides which of the two optionals is filled and may be dereferenced.
    if (item.isGift())
        s.tips = {*item.tip()};
    else
        s.messages = {*item.messageRecord()};
    s.blocked = blocks;
    model.setHasConsole(console);
    model.setSnapshot(s);
    QCOMPARE(model.index(0).data(FeedModel::blockedRole).toBool(), blocked);
    QCOMPARE(model.index(0).data(FeedModel::canFlagRole).toBool(), flag);
}

void TestSessionFeed::amountText() {
    // The 1,800 is the amount makeTip gives when none is named; the screen reader test counts on
    // it too. A message has no amount and yields an empty string.
    QCOMPARE(ActivityRow::amountText(FeedItem::gift(makeTip("t", at(1))).entry()),
             QStringLiteral("+1,800 RWF"));
    QCOMPARE(ActivityRow::amountText(FeedItem::message(makeMessage("m", at(1), "x")).entry()),
             QString());
}

void TestSessionFeed::modelInsertsOneRowPerAddedItem() {
    FeedModel model;
    // The tester listens to the model from here on and fails the test when a signal does not fit
    // the rows, as with a wrong row count after an insert. It has to exist before the first
    // change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Snapshot s = makeSnapshot();
    s.tips = {makeTip("1", at(10))};
    s.messages = {makeMessage("1", at(12), "hi")};
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    model.setSnapshot(s, SnapshotChange{Kind::whole, {}});
    QCOMPARE(resets.size(), 1);
    QCOMPARE(modelIds(model), (QStringList{"m1", "t1"}));

    // A gift is appended to the tip list, a message put in front of the message list.
    s.tips.append(makeTip("2", at(15)));
    // The change names the record by its own id, without the feed's prefix; the kind says in which
    // list of the snapshot to look.
    model.setSnapshot(s, SnapshotChange{Kind::tipAdded, "2"});
    QCOMPARE(model.lastUpdate(), FeedModel::Update::increment);
    s.messages.prepend(makeMessage("2", at(11), "older"));
    model.setSnapshot(s, SnapshotChange{Kind::messageAdded, "2"});
    QCOMPARE(model.lastUpdate(), FeedModel::Update::increment);
    QCOMPARE(inserts.size(), 2);
    // The arguments of rowsInserted are the parent, the first row and the last row. The gift at 15
    // goes above those at 12 and 10, so row 0; the message at 11 then comes after 15 and 12, so
    // row 2.
    QCOMPARE(inserts[0][1].toInt(), 0);
    QCOMPARE(inserts[1][1].toInt(), 2);
    // Still the one reset of the first snapshot: a reset would make a view lose its current row
    // and scroll place.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(modelIds(model), ids(feedItems(s)));

    // A gift's own message adds no row; totals and reactions touch nothing.
    s.messages.prepend(makeMessage("3", at(16), "with gift", MessageKind::message, true));
    // The change reports an added message, yet the feed leaves it out because of its gift flag.
    // The model has to look at the record before it inserts a row.
    model.setSnapshot(s, SnapshotChange{Kind::messageAdded, "3"});
    s.totals.count = 9;
    model.setSnapshot(s, SnapshotChange{Kind::other, {}});
    QCOMPARE(inserts.size(), 2);
    QCOMPARE(modelIds(model), ids(feedItems(s)));
}

void TestSessionFeed::modelPlacesTiesAsTheFeedDoes_data() {
    QTest::addColumn<bool>("gift");
    QTest::newRow("gift at the same time as others") << true;
    QTest::newRow("message at the same time as others") << false;
}

void TestSessionFeed::modelPlacesTiesAsTheFeedDoes() {
    QFETCH(bool, gift);
    FeedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Snapshot s = makeSnapshot();
    s.tips = {makeTip("a", at(20)), makeTip("b", at(20)), makeTip("c", at(25))};
    s.messages = {makeMessage("x", at(20), "x"), makeMessage("y", at(20), "y")};
    model.setSnapshot(s);
    if (gift) {
        // At 20 the gifts come first, in the order of their list, so the appended gift follows a
        // and b: c, a, b, n, x, y.
        s.tips.append(makeTip("n", at(20)));
        model.setSnapshot(s, SnapshotChange{Kind::tipAdded, "n"});
    } else {
        // A message put in front of its list comes before x and y but after the gifts of the same
        // time: c, a, b, n, x, y. That is row 3, the row the gift takes in the other case, reached
        // by another rule.
        s.messages.prepend(makeMessage("n", at(20), "n"));
        model.setSnapshot(s, SnapshotChange{Kind::messageAdded, "n"});
    }
    QCOMPARE(model.lastUpdate(), FeedModel::Update::increment);
    QCOMPARE(modelIds(model), ids(feedItems(s)));
}

void TestSessionFeed::modelReplacesInPlace() {
    FeedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Snapshot s = makeSnapshot();
    s.tips = {makeTip("1", at(10)), makeTip("2", at(11))};
    model.setSnapshot(s);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    s.tips[0].username = "edited";
    // The date is unchanged, so the row keeps its place and one dataChanged is enough.
    model.setSnapshot(s, SnapshotChange{Kind::tipReplaced, "1"});
    QCOMPARE(changed.size(), 1);
    // The gifts are at 10 and 11 and the newest stands first, so the first gift of the list is row
    // 1.
    QCOMPARE(changed[0][0].toModelIndex().row(), 1);
    QCOMPARE(model.at(1).author(), QStringLiteral("edited"));
    // A new date moves the row: the whole feed is compared, and the row moves (a view keeps
    // its current row and scroll place).
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    s.tips[0].confirmedAt = at(30);
    model.setSnapshot(s, SnapshotChange{Kind::tipReplaced, "1"});
    // The change still says one gift was replaced, but its date went from 10 to 30 and it belongs
    // in row 0 now, so replacing it in place would break the order.
    QCOMPARE(model.lastUpdate(), FeedModel::Update::diff);
    QCOMPARE(modelIds(model), ids(feedItems(s)));
    // One move, and neither a removal with an insertion nor a reset.
    QCOMPARE(moves.size(), 1);
    QCOMPARE(resets.size(), 0);
}

void TestSessionFeed::modelDiffsWithoutAChange_data() {
    QTest::addColumn<QStringList>("before"); // tip ids at minutes given by their numbers
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("update");
    QTest::newRow("one added") << QStringList{"10", "20"} << QStringList{"10", "20", "30"}
                               << int(FeedModel::Update::diff);
    QTest::newRow("one removed") << QStringList{"10", "20", "30"} << QStringList{"10", "30"}
                                 << int(FeedModel::Update::diff);
    // Only 20 is on both sides, and one shared row is enough for the model to go through the
    // differences.
    QTest::newRow("added and removed")
        << QStringList{"10", "20", "30"} << QStringList{"15", "20", "40"}
        << int(FeedModel::Update::diff);
    // The two lists share no id, so there is no row to keep and the model resets. Emptying the
    // feed, in the next row, is the same case.
    QTest::newRow("all new") << QStringList{"10", "20"} << QStringList{"30", "40"}
                             << int(FeedModel::Update::reset);
    QTest::newRow("emptied") << QStringList{"10"} << QStringList{} << int(FeedModel::Update::reset);
}

void TestSessionFeed::modelDiffsWithoutAChange() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, update);
    const auto snapshot = [](const QStringList& minutes) {
        Snapshot s = makeSnapshot();
        for (const QString& m : minutes)
            s.tips.append(makeTip(m, at(m.toInt() % 60)));
        return s;
    };
    FeedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSnapshot(snapshot(before));
    // No change is passed, so the model has to find out for itself what differs from the rows it
    // holds.
    model.setSnapshot(snapshot(after));
    QCOMPARE(int(model.lastUpdate()), update);
    QCOMPARE(modelIds(model), ids(feedItems(snapshot(after))));
}

void TestSessionFeed::modelFollowsBlocks() {
    FeedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setHasConsole(true);
    Snapshot s = makeSnapshot();
    s.tips = {makeTip("1", at(10))}; // no message: only blocking is offered
    model.setSnapshot(s);
    QVERIFY(model.index(0).data(FeedModel::canFlagRole).toBool());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    s.blocked = {makeBlock("acc_fan", "aline.m", BlockScope::session)};
    // The kind says that neither a gift nor a message changed, but the block list did, and the
    // look of the row hangs on it. The model has to compare the blocks on such a change too; the
    // order of the rows is unaffected.
    model.setSnapshot(s, SnapshotChange{Kind::other, {}});
    QCOMPARE(changed.size(), 1);
    QVERIFY(model.index(0).data(FeedModel::blockedRole).toBool());
    QVERIFY(!model.index(0).data(FeedModel::canFlagRole).toBool());
}

void TestSessionFeed::sectionShowsBlockedFansAndTheEmptyText() {
    FeedSection section;
    section.resize(600, 400);
    section.show();
    Snapshot s = makeSnapshot();
    // Two fans share a name but not an account, so the rows have to be kept apart by the account
    // id. The third has a scope the app does not know.
    s.blocked = {makeBlock("acc_a", "same", BlockScope::forever),
                 makeBlock("acc_b", "same", BlockScope::session),
                 makeBlock("acc_c", "other", BlockScope::unknown)};
    section.setSnapshot(s);
    // Without a console, no blocked block.
    QVERIFY(section.blockedBlock()->isHidden());
    QVERIFY(section.emptyText()->isVisible());
    QCOMPARE(section.emptyText()->text(),
             QStringLiteral("Nothing yet. Fans’ messages show up here with their gift."));

    // A console without a client and without a session is enough to switch on what depends on
    // having one. It stays unconnected, and the unblocking that fails below relies on that.
    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section.setConsole(&console);
    QVERIFY(!section.blockedBlock()->isHidden());
    const QList<QWidget*> rows = section.blockedRows();
    QCOMPARE(rows.size(), 3);
    // The labels are collected in the order they were created, the name before the scope. The
    // button is no StyledLabel, so its text stays out.
    const auto texts = [](QWidget* row) {
        QStringList out;
        for (auto* l : row->findChildren<StyledLabel*>())
            out << l->text();
        return out;
    };
    QCOMPARE(texts(rows[0]), (QStringList{"same", "All your events"}));
    QCOMPARE(texts(rows[1]), (QStringList{"same", "This event only"}));
    // An unknown scope is worded as the narrower of the two, so the row does not claim a block on
    // all events.
    QCOMPARE(texts(rows[2]), (QStringList{"other", "This event only"}));

    // Unblocking while not connected hands the host the error.
    QSignalSpy failed(&section, &FeedSection::unblockFailed);
    QSignalSpy started(&section, &FeedSection::unblockStarted);
    rows[0]->findChild<QPushButton*>()->click();
    QTRY_COMPARE(failed.size(), 1);
    // An attempt that fails still announces its start, so the host hears of both the start and the
    // failure, once each.
    QCOMPARE(started.size(), 1);
    QCOMPARE(errorMessage(failed[0][0].value<std::exception_ptr>()),
             QStringLiteral("Not connected. Wait a moment and try again."));

    // One snapshot changes two things: with nobody blocked the block hides although the console is
    // still there, and with a gift in the feed the empty text goes.
    s.blocked.clear();
    s.tips = {makeTip("1", at(1))};
    section.setSnapshot(s);
    QVERIFY(section.blockedBlock()->isHidden());
    QVERIFY(section.emptyText()->isHidden());
}

void TestSessionFeed::sectionMenusAndTooltips() {
    FeedSection section;
    section.resize(600, 600);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    Snapshot s = makeSnapshot();
    // Newest first, this gives row 0 the gift without words (30), row 1 the announcement (25) and
    // row 2 the gift with words (20). The checks below go by these rows.
    s.tips = {makeTip("bare", at(30), std::nullopt, "acc_1", "keza"),
              makeTip("said", at(20), QString("Wow"), "acc_2", "mugisha")};
    s.messages = {makeMessage("ann", at(25), "Break", MessageKind::announcement)};
    section.setSnapshot(s);
    // No console: only copying.
    QCOMPARE(section.menuEntries(0), QStringList());
    QCOMPARE(section.menuEntries(1), QStringList{"Copy message"});
    QCOMPARE(section.menuEntries(2), QStringList{"Copy message"});
    // A null rectangle is how the view says that a row has no flag.
    QVERIFY(section.view()->flagRect(0).isNull());

    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section.setConsole(&console);
    QCOMPARE(section.menuEntries(0), QStringList{"Block keza…"});
    QCOMPARE(section.menuEntries(1), QStringList{"Copy message"}); // the announcement
    // A gift with words offers the report in place of the blocking a bare gift offers; copying
    // depends on the words alone and was there without a console.
    QCOMPARE(section.menuEntries(2), (QStringList{"Copy message", "Report…"}));
    QCOMPARE(section.view()->flagToolTip(0), QStringLiteral("Block keza"));
    QCOMPARE(section.view()->flagToolTip(2), QStringLiteral("Report this message"));
    QVERIFY(section.view()->flagRect(1).isNull());

    // Copying puts the plain text on the clipboard.
    QMenu* menu = section.contextMenu(2, &section);
    // The first entry of row 2 is the copying, as the list of entries above shows.
    menu->actions().first()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Wow"));
    delete menu;

    // The flag asks the host to report the row's item.
    QSignalSpy report(&section, &FeedSection::reportRequested);
    const QRect flag = section.view()->flagRect(0);
    QVERIFY(!flag.isNull());
    // flagRect is in the coordinates of the viewport, so the click goes to the viewport and not to
    // the view around it.
    QTest::mouseClick(section.view()->viewport(), Qt::LeftButton, {}, flag.center());
    QCOMPARE(report.size(), 1);
    QCOMPARE(report[0][0].value<FeedItem>().id(), QStringLiteral("tbare"));
}

void TestSessionFeed::flagLightsWhileReporting() {
    FeedSection section;
    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section.setConsole(&console);
    Snapshot s = makeSnapshot();
    s.messages = {makeMessage("1", at(1), "hey")};
    section.setSnapshot(s);
    // Taken by value, so the item stays the same whatever the model does with its rows.
    const FeedItem item = section.model()->at(0);
    QVERIFY(!section.model()->index(0).data(FeedModel::reportingRole).toBool());
    // The section passes the item on to the model, which lights the row of that item; nullopt puts
    // it out. The section is never shown here: the role does not depend on painting.
    section.setReporting(item);
    QVERIFY(section.model()->index(0).data(FeedModel::reportingRole).toBool());
    section.setReporting(std::nullopt);
    QVERIFY(!section.model()->index(0).data(FeedModel::reportingRole).toBool());
}

void TestSessionFeed::blockedFansScrollWithTheFeed() {
    FeedSection section;
    section.resize(600, 500);
    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section.setConsole(&console);
    Snapshot s = makeSnapshot();
    // 25 blocked fans and 30 gifts are far more than 500 pixels can hold, so the block as well as
    // the rows must scroll.
    for (int i = 0; i < 25; ++i)
        s.blocked << makeBlock(QStringLiteral("acc_%1").arg(i), QStringLiteral("fan %1").arg(i),
                               BlockScope::session);
    for (int i = 0; i < 30; ++i)
        s.tips << makeTip(QString::number(i), at(i), QStringLiteral("gift %1").arg(i));
    section.setSnapshot(s);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    FeedView* view = section.view();
    // One scroll view for all: the blocked fans stand inside it, and it has the whole height
    // (25 blocked fans once left the rows 68 pixels).
    QVERIFY(view->viewport()->isAncestorOf(section.blockedBlock()));
    QCOMPARE(view->height(), section.height());
    // The layout settles after the window is shown, hence the waiting. At 40 pixels for each of 25
    // fans the block is over 1000 pixels high, twice the section.
    QTRY_VERIFY(view->header()->height() > 25 * 40);
    // The rows start below the header and everything scrolls together.
    QCOMPARE(view->rowRect(0).top(), view->header()->height());
    QCOMPARE(view->rowAt(view->rowRect(0).center()), 0);
    QScrollBar* bar = view->verticalScrollBar();
    // The scroll range is the block, the rows and the padding, less the part already in sight.
    // Leaving the block out of the sum would put the last rows out of reach.
    QCOMPARE(bar->maximum(), view->header()->height() + view->contentHeight() + FeedView::kPadding -
                                 view->viewport()->height());
    bar->setValue(bar->maximum());
    QVERIFY(view->header()->geometry().bottom() < 0);
    // Gift 0 is the oldest, so it stands in row 29, the last one; at the end of the scroll range
    // it must be wholly in sight and found by rowAt.
    QVERIFY(view->rowRect(29).bottom() <= view->viewport()->height());
    QCOMPARE(view->rowAt(view->rowRect(29).center()), 29);
    // Unblocking everyone takes the block away and the rows move up.
    bar->setValue(0);
    s.blocked.clear();
    section.setSnapshot(s);
    QVERIFY(section.blockedBlock()->isHidden());
    // Some header height may remain, so the test asks only that the rows come well up from the
    // 1000 pixels and more of before. The exact check after it holds because the bar is at 0.
    QTRY_VERIFY(view->rowRect(0).top() < 200);
    QCOMPARE(view->rowRect(0).top(), view->header()->height());
}

void TestSessionFeed::rowsAndFlagsFromTheKeyboard() {
    FeedSection section;
    section.resize(600, 500);
    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section.setConsole(&console);
    Snapshot s = makeSnapshot();
    s.tips = {makeTip("bare", at(30), std::nullopt, "acc_1", "keza"),
              makeTip("said", at(20), QString("Wow"), "acc_2", "mugisha")};
    s.messages = {makeMessage("ann", at(25), "Break", MessageKind::announcement)};
    section.setSnapshot(s);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    FeedView* view = section.view();
    QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    // The window coming to the front chooses no row; tabbing in does.
    QCOMPARE(view->currentRow(), -1);
    // The reason of the focus event tells tabbing in from the window being activated. The view has
    // to lose the focus first, or setFocus would change nothing and deliver no event.
    view->clearFocus();
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    // Tabbing in lands on the first row.
    QCOMPARE(view->currentRow(), 0);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentRow(), 1);
    // The announcement has no flag: Right stays on the row, Space does nothing.
    QSignalSpy report(&section, &FeedSection::reportRequested);
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(!view->isFlagFocused());
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(report.size(), 0);
    // End goes to the last row, the gift with words, which has a flag for Right to step onto.
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->currentRow(), 2);
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(view->isFlagFocused());
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(report.size(), 1);
    QCOMPARE(report[0][0].value<FeedItem>().id(), QStringLiteral("tsaid"));
    // Changing the row leaves the flag. The announcement in between has none, and on row 0 the
    // focus is on the row again until Right is pressed.
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentRow(), 1);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentRow(), 0);
    QVERIFY(!view->isFlagFocused());
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(view->isFlagFocused());
    // Return presses the focused flag just as Space did on the other row.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(report.size(), 2);
    QCOMPARE(report[1][0].value<FeedItem>().id(), QStringLiteral("tbare"));
    QTest::keyClick(view, Qt::Key_Left);
    QVERIFY(!view->isFlagFocused());

    // Ctrl+C copies the row's text; a row without any copies nothing.
    QApplication::clipboard()->setText("before");
    // Row 0 is the bare gift. The clipboard was filled beforehand, so that leaving it alone can be
    // told from emptying it.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Wow"));

    // The menu key opens the current row's menu.
    QSignalSpy menu(view, &FeedView::contextMenuRequestedFor);
    // A menu opened by the keyboard has no useful position: the point 0, 0 says nothing about row
    // 2, so the view has to go by its current row.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(view, &key);
    QCOMPARE(menu.size(), 1);
    QCOMPARE(menu[0][0].toInt(), 2);

    // A new row above keeps the keyboard on the same item.
    s.tips.prepend(makeTip("new", at(40)));
    // The new gift at 40 becomes row 0 and pushes the others down by one, so the current item goes
    // from row 2 to row 3 and the current row has to follow it.
    section.setSnapshot(s);
    QCOMPARE(view->currentRow(), 3);
    QCOMPARE(view->model()->at(view->currentRow()).id(), QStringLiteral("tsaid"));
}

void TestSessionFeed::rowsAndFlagsForScreenReaders() {
    FeedSection section;
    section.resize(600, 500);
    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section.setConsole(&console);
    Snapshot s = makeSnapshot();
    s.tips = {makeTip("bare", at(30), std::nullopt, "acc_1", "keza"),
              makeTip("said", at(20), QString("Wow"), "acc_2", "mugisha")};
    s.messages = {makeMessage("ann", at(25), "Break", MessageKind::announcement)};
    section.setSnapshot(s);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));

    // Qt keeps the interface in its own cache and owns it, so it is not deleted here; the same
    // holds for the children taken from it.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(section.view());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 3);
    QAccessibleInterface* said = list->child(2);
    QVERIFY(said && said->isValid());
    QCOMPARE(said->role(), QAccessible::ListItem);
    QCOMPARE(said->parent(), list);
    QCOMPARE(list->indexOfChild(said), 2);
    const QString text = said->text(QAccessible::Name);
    // The name starts with the author, the words and the amount, in that order; what follows is
    // left open here.
    QVERIFY2(text.startsWith("mugisha, Wow, +" + formatRWF(1800)), qPrintable(text));
    // Its flag is a button named for what it does, and pressing it reports.
    QCOMPARE(said->childCount(), 1);
    QAccessibleInterface* flag = said->child(0);
    QCOMPARE(flag->role(), QAccessible::Button);
    QCOMPARE(flag->text(QAccessible::Name), QStringLiteral("Report mugisha"));
    QCOMPARE(flag->text(QAccessible::Description), QStringLiteral("Report this message"));
    QCOMPARE(flag->parent(), said);
    QCOMPARE(flag->rect().size(), QSize(FlagIcon::kSide, FlagIcon::kSide));
    // Both rectangles are in screen coordinates, as accessibility interfaces give them, so they
    // can be compared directly.
    QVERIFY(said->rect().contains(flag->rect()));
    QSignalSpy report(&section, &FeedSection::reportRequested);
    QVERIFY(flag->actionInterface());
    QVERIFY(
        flag->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    flag->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(report.size(), 1);
    QCOMPARE(report[0][0].value<FeedItem>().id(), QStringLiteral("tsaid"));
    // The bare gift's flag blocks its sender; the name stays "Report " and the author.
    QCOMPARE(list->child(0)->child(0)->text(QAccessible::Name), QStringLiteral("Report keza"));
    QCOMPARE(list->child(0)->child(0)->text(QAccessible::Description),
             QStringLiteral("Block keza"));
    // The announcement has no flag.
    QCOMPARE(list->child(1)->childCount(), 0);
    // Nineteen characters are "You · announcement" with its 18 and the comma after it. The dot is
    // not ASCII, so the expected text is decoded from UTF-8 before it is compared.
    QCOMPARE(list->child(1)->text(QAccessible::Name).left(19),
             QString::fromUtf8("You · announcement,"));

    // Focus follows the keyboard.
    section.view()->setFocus();
    QTRY_VERIFY(section.view()->hasFocus());
    section.view()->setCurrentRow(2);
    QVERIFY(said->state().focused);
    QCOMPARE(list->focusChild(), said);
    QTest::keyClick(section.view(), Qt::Key_Right);
    QCOMPARE(list->focusChild(), flag);
    // Just one part holds the focus: when it goes to the flag, the row has to give it up.
    QVERIFY(flag->state().focused && !said->state().focused);

    // A row arriving above leaves every part standing for its own item; a row that leaves
    // takes its parts with it.
    s.tips.prepend(makeTip("new", at(40)));
    section.setSnapshot(s);
    QVERIFY(said->isValid());
    // The same interface pointer as before the update now answers for row 3, so a part must hold
    // on to its item and not to a row number.
    QCOMPARE(list->indexOfChild(said), 3);
    QCOMPARE(flag->text(QAccessible::Name), QStringLiteral("Report mugisha"));
    // The list is now new, bare, said, so this takes away the gift whose parts were kept above.
    // Their pointers are not used after the update.
    s.tips.removeLast();
    section.setSnapshot(s);
    QCOMPARE(list->childCount(), 3);
    for (int i = 0; i < list->childCount(); ++i)
        QVERIFY(list->child(i)->text(QAccessible::Name).contains("mugisha") == false);
}

void TestSessionFeed::currentRowTextCanBeSelected() {
    FeedSection section;
    section.resize(600, 500);
    Snapshot s = makeSnapshot();
    // By time the bare gift is row 0 and these two messages are rows 1 and 2. There is no console
    // here, and selecting text must not need one.
    s.messages = {makeMessage("1", at(2), "Play the song about the lake"),
                  makeMessage("2", at(1), "second")};
    s.tips = {makeTip("bare", at(3))};
    section.setSnapshot(s);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    FeedView* view = section.view();
    SelectableText* text = view->selectableText();
    QVERIFY(text->isHidden());
    // A click on a row makes it current; its text is then selectable where it is drawn.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->rowRect(1).topLeft() + QPoint(2, 4));
    QCOMPARE(view->currentRow(), 1);
    QVERIFY(text->isVisible());
    QCOMPARE(text->text(), QStringLiteral("Play the song about the lake"));
    // The selectable text lies over the drawn row, so its geometry has to stay inside the row's
    // rectangle.
    QVERIFY(view->rowRect(1).contains(text->geometry()));
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Copy takes what is selected.
    QTextCursor cursor = text->textCursor();
    // The s of "song" is at position 9 and the selection ends before position 13: 4 characters,
    // the blanks on both sides left out.
    cursor.setPosition(9);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    QCOMPARE(text->selectedText(), QStringLiteral("song"));
    // A selection goes before the row: with nothing selected the same keys copy the whole text, as
    // the keyboard test shows.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("song"));
    // A row without text has nothing to select.
    view->setCurrentRow(0);
    QVERIFY(text->isHidden());
    // The view has one selectable text and moves it from row to row, so the pointer taken at the
    // start is still good and shows the words of the new row.
    view->setCurrentRow(2);
    QCOMPARE(text->text(), QStringLiteral("second"));
    QVERIFY(view->rowRect(2).contains(text->geometry()));
}

void TestSessionFeed::longWordsWrapInsideTheRow() {
    Snapshot s = makeSnapshot();
    // 120 letters without a blank give no place to break between words, so the text must break
    // inside the word or run out of the 300 pixels.
    const QString word(120, QLatin1Char('W'));
    s.messages = {makeMessage("1", at(1), word)};
    const FeedItem item = feedItems(s).first();
    const int width = 300;
    const int line = QFontMetrics(ActivityRow::textFont()).height();
    // Several lines, none wider than the row's text column.
    const int height = ActivityRow::heightFor(item.entry(), width);
    QVERIFY2(height >= QFontMetrics(ActivityRow::authorFont()).height() + 3 * line,
             qPrintable(QString::number(height)));
    const QRect text = ActivityRow::textRect(QRect(0, 0, width, height), item.entry());
    // QRect::right() is the last pixel inside the rectangle, so a value below the width means that
    // the text ends within the row.
    QVERIFY(text.right() < width);
    QVERIFY(text.bottom() < height);
    // The selectable copy breaks the same word the same way.
    SelectableText copy(word);
    copy.setFont(ActivityRow::textFont());
    QVERIFY(copy.heightForWidth(text.width()) >= 3 * line);
    // The painted row and the widget may differ by a few pixels. The tolerance of about half a
    // line stays under a full one, so a different number of lines still fails.
    QVERIFY(std::abs(copy.heightForWidth(text.width()) - text.height()) <= line / 2 + 2);
}

void TestSessionFeed::newRowsSlideInAndFlagsLightOnSprings() {
    // With reduced motion no spring runs, and the checks for a running animation could not hold.
    if (MotionSettings::instance()->reduceMotion())
        QSKIP("animations are off here");
    FeedSection section;
    section.resize(600, 500);
    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section.setConsole(&console);
    Snapshot s = makeSnapshot();
    s.messages = {makeMessage("1", at(1), "first")};
    section.setSnapshot(s);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    FeedView* view = section.view();
    const int firstTop = view->rowRect(0).top();
    s.messages.prepend(makeMessage("2", at(2), "second"));
    section.setSnapshot(s);
    // The old row starts where it was and moves down with the new one above it.
    QVERIFY(view->slideAnimation()->isRunning());
    // The old row has index 1 now but is still drawn where it stood as row 0, so the update itself
    // causes no jump.
    QCOMPARE(view->rowRect(1).top(), firstTop);
    QTRY_VERIFY(!view->slideAnimation()->isRunning());
    QCOMPARE(view->rowRect(0).top(), firstTop);
    QVERIFY(view->rowRect(1).top() > firstTop);

    // The flag lights on its spring and goes out the same way.
    section.setReporting(view->model()->at(1));
    QVERIFY(view->flagAnimation()->isRunning());
    QVERIFY(view->flagLight(1) < 1);
    QCOMPARE(view->flagLight(0), 0.0);
    QTRY_COMPARE(view->flagLight(1), 1.0);
    section.setReporting(std::nullopt);
    QTRY_COMPARE(view->flagLight(1), 0.0);
    QVERIFY(!view->flagAnimation()->isRunning());
    // The clock is shared by the animations, so it has to stop once the last of them is at rest.
    QVERIFY(!AnimationClock::shared()->isRunning());

    // Off screen nothing moves.
    section.hide();
    s.messages.prepend(makeMessage("3", at(3), "third"));
    section.setSnapshot(s);
    QVERIFY(!view->slideAnimation()->isRunning());
    section.setReporting(view->model()->at(0));
    QVERIFY(!view->flagAnimation()->isRunning());
    // While hidden, the light takes its final value at once, so a section shown later is already
    // in the right state.
    QCOMPARE(view->flagLight(0), 1.0);
}

void TestSessionFeed::rowsAreFoundByIdWithoutACopy() {
    FeedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Checked when compiling: items() must return a reference. The comparisons of addresses below
    // add that it refers to the same list on each call.
    static_assert(std::is_lvalue_reference_v<decltype(model.items())>);
    Snapshot s = makeSnapshot();
    for (int i = 0; i < 50; ++i)
        s.tips << makeTip(QString::number(i), at(i % 60, i / 60));
    model.setSnapshot(s);
    // The rows themselves, not a new list on every call.
    QCOMPARE(model.items().constData(), model.items().constData());
    QCOMPARE(&model.items(), &model.items());
    // Rows arriving above, at the end and between equals keep every id's row right.
    for (int i = 50; i < 80; ++i) {
        // Multiples of 3 land at 59:30, as does 59 itself, and pile up as equals at the top. The
        // others land between existing rows: 61 goes to 1:30, between the gifts at minutes 1 and
        // 2.
        s.tips << makeTip(QString::number(i), at(i % 3 == 0 ? 59 : i % 60, 30));
        model.setSnapshot(s, SnapshotChange{Kind::tipAdded, QString::number(i)});
        QCOMPARE(model.lastUpdate(), FeedModel::Update::increment);
    }
    QCOMPARE(modelIds(model), ids(feedItems(s)));
    // Each insert shifts the rows below it, so an index from id to row that missed one shift would
    // show up here.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.rowOf(model.at(row).id()), row);
    QCOMPARE(model.rowOf(QStringLiteral("tnone")), -1);

    // The view finds its current row by id as rows arrive above it.
    FeedView view;
    view.resize(500, 400);
    view.setModel(&model);
    view.setCurrentRow(10);
    const QString current = model.at(10).id();
    // 59:59 is later than the 59:30 of the loop, so this gift becomes row 0 and the current row
    // goes from 10 to 11 with its item unchanged.
    s.tips << makeTip("top", at(59, 59));
    model.setSnapshot(s, SnapshotChange{Kind::tipAdded, "top"});
    QCOMPARE(view.currentRow(), 11);
    QCOMPARE(model.at(view.currentRow()).id(), current);
}

void TestSessionFeed::blockedFansFromTheKeyboardAndScreenReaders() {
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* section = new FeedSection(&window);
    before->setGeometry(0, 0, 100, 30);
    // At 360 pixels the section cannot show eight blocked fans and twelve gifts together, so
    // tabbing through the buttons has to scroll.
    section->setGeometry(0, 40, 600, 360);
    window.resize(600, 400);
    APIClient* none = nullptr;
    ConsoleSocket console(none);
    section->setConsole(&console);
    Snapshot s = makeSnapshot();
    for (int i = 0; i < 8; ++i)
        s.blocked << makeBlock(QStringLiteral("acc_%1").arg(i), QStringLiteral("fan %1").arg(i),
                               BlockScope::forever);
    for (int i = 0; i < 12; ++i)
        s.tips << makeTip(QString::number(i), at(i), QStringLiteral("gift %1").arg(i));
    section->setSnapshot(s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FeedView* view = section->view();
    QList<QPushButton*> unblock;
    for (QWidget* row : section->blockedRows())
        unblock << row->findChild<QPushButton*>();
    QCOMPARE(unblock.size(), 8);

    // Tab goes from the button before into the block, through every "Unblock" in order, each
    // scrolled into sight, then to the rows.
    before->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(before->hasFocus());
    for (QPushButton* button : std::as_const(unblock)) {
        // The key goes to whatever has the focus at that moment, as it does for a user, so one
        // wrong step in the chain breaks those after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        // mapTo needs an ancestor, which the viewport is, as the blocked fans stand inside the
        // scrolled view. The whole button has to be in sight, not just its edge.
        const QRect inView(button->mapTo(view->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(view->viewport()->rect().contains(inView),
                 qPrintable(button->parentWidget()->objectName()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), view);
    // Back again.
    QTest::keyClick(view, Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), unblock.last());

    // Screen readers find every fan's name and button under the section, beside the list.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(section);
    QVERIFY(root);
    QStringList names;
    int buttons = 0;
    QAccessibleInterface* list = nullptr;
    // The lambda calls itself, and for that it needs a named std::function. A failed check inside
    // it returns from the current call only, but still marks the test as failed.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                               int depth) {
        // Stops the walk if the tree ever led back to itself; without the limit it would recurse
        // until the stack ran out.
        QVERIFY(depth < 12);
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            QVERIFY(child);
            // Child, parent and index have to agree in both directions, since a screen reader may
            // move through the tree either way.
            QCOMPARE(child->parent(), node);
            QCOMPARE(node->indexOfChild(child), i);
            // The walk does not go into the list, so the flags of the rows, which are buttons too,
            // are not visited.
            if (child->role() == QAccessible::List) {
                list = child;
                continue;
            }
            if (child->role() == QAccessible::Button &&
                child->text(QAccessible::Name) == QStringLiteral("Unblock")) {
                ++buttons;
                QVERIFY(child->actionInterface());
            }
            if (child->role() == QAccessible::StaticText)
                names << child->text(QAccessible::Name);
            walk(child, depth + 1);
        }
    };
    walk(root, 0);
    QCOMPARE(buttons, 8);
    for (int i = 0; i < 8; ++i)
        QVERIFY2(names.contains(QStringLiteral("fan %1").arg(i)), qPrintable(names.join(", ")));
    QVERIFY(names.contains(QStringLiteral("Blocked from messaging you")));
    // The list is still the rows alone.
    QVERIFY(list);
    // The twelve gifts and none of the eight fans: the block stands beside the list and not in it.
    QCOMPARE(list->childCount(), 12);

    // Without blocked fans the block leaves the tree.
    s.blocked.clear();
    section->setSnapshot(s);
    // The counters belong to this function and the walk adds to them, so they start again from
    // nothing. The root is the same interface as before the update.
    buttons = 0;
    names.clear();
    walk(root, 0);
    QCOMPARE(buttons, 0);
    QVERIFY(!names.contains(QStringLiteral("Blocked from messaging you")));
}

void TestSessionFeed::unblockIsSentOncePerFanWhileItWaits() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    ConsoleSocket* console = kit.live->console();
    // Unblocking fails at once while the console is not connected, so nothing could be left
    // waiting; the test needs a live connection first.
    QTRY_VERIFY_WITH_TIMEOUT(console->status() == LiveSocket::Status::live, 10000);
    FeedSection section;
    section.resize(600, 400);
    section.setConsole(console);
    Snapshot s = makeSnapshot();
    s.blocked = {makeBlock("acc_a", "aline.m", BlockScope::forever),
                 makeBlock("acc_b", "bosco", BlockScope::session)};
    section.setSnapshot(s);
    section.show();
    QSignalSpy failed(&section, &FeedSection::unblockFailed);
    kit.wire().setWithholdAnswers(true);
    const QList<QWidget*> rows = section.blockedRows();
    QCOMPARE(rows.size(), 2);
    rows[0]->findChild<QPushButton*>()->click();
    QTRY_COMPARE(kit.commandCount("unblock_user"), 1);
    // Settings holds the same fan: its own press would send nothing either.
    ItemGuard* settings = AreaService::of<SettingsService>(kit.h.api.get())->unblocking();
    // The same object and not just equal contents: both screens reach the guard through the
    // service that belongs to this client, so a fan held by one is held by the other.
    QCOMPARE(settings, section.unblocking());
    QVERIFY(settings->holds("acc_a"));
    // A second press while the first waits sends nothing; another fan's is sent.
    rows[0]->findChild<QPushButton*>()->click();
    rows[1]->findChild<QPushButton*>()->click();
    QTRY_COMPARE(kit.commandCount("unblock_user"), 2);
    QStringList accounts;
    // The count of 2 alone would also fit the first fan sent twice; the accounts show that the
    // second press was dropped and the other fan's was sent.
    for (const QJsonObject& c : kit.wire().commands()) {
        if (c.value("type").toString() == "unblock_user")
            accounts << c.value("account_id").toString();
    }
    QCOMPARE(accounts, (QStringList{"acc_a", "acc_b"}));
    kit.wire().setWithholdAnswers(false);
    // The guards are released by the answers, so the test waits for both to go before it presses
    // again.
    QTRY_VERIFY(!settings->holds("acc_a") && !settings->holds("acc_b"));
    // Neither the long wait nor the press that was dropped counts as a failure.
    QCOMPARE(failed.size(), 0);
    // Once it has ended, a press sends again.
    rows[0]->findChild<QPushButton*>()->click();
    QTRY_COMPARE(kit.commandCount("unblock_user"), 3);
    QTRY_VERIFY(!settings->holds("acc_a"));
}

// With Qt Widgets in the build, QTEST_MAIN makes a QApplication, which the widgets and the
// clipboard used above need.
QTEST_MAIN(TestSessionFeed)
#include "tst_session_feed.moc"
