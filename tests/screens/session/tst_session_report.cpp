// The report sheet on the stand-in's console: its three forms, the reason gating the
// buttons, report then block one after the other, the thanks screens, failures, and Cancel
// while busy; and the console view opening it from a feed row.

#include "Barriers.h"
#include "Fixture.h"
#include "SessionRecords.h"
#include "live/ConsoleSocket.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedSection.h"
#include "screens/session/FeedView.h"
#include "screens/session/ReportSheet.h"
#include "screens/session/SessionContent.h"
#include "screens/session/SessionScreen.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Form = ReportSheet::Form;

// Each test starts with its own Rig, so command counts begin afresh and no block or report leaks
// from one test into the next. Stack sheets are declared after the Rig and so are destroyed before
// it, which matters because they hold its console pointer.
class TestSessionReport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, by which time the test's
    // local objects have been destroyed.
    void cleanup() { runPosted(); }
    void forms_data();
    void forms();
    void reasonGatesTheButtons();
    void spacingHoldsWhateverThePreview();
    void heightFollowsWhatShows();
    void reportOnly();
    void reportAndBlock();
    void blockOnly();
    void blockOnlyWhenAlreadyBlockedSendsNothing();
    void failedReportNeverSendsTheBlock();
    void failedBlockKeepsTheReportAndRetriesBoth();
    void cancelWhileBusyClosesAndTheCommandsGoOn();
    void openedFromTheFeed();
    void followsBlocksWhileOpen();
};

namespace {

const QString kLive = QString::fromLatin1(Fixture::liveSession);

// A console with a first snapshot, plus lookups for the tests. Failures here go to qFatal because
// the QVERIFY macros only return from the function they stand in: a test would carry on with a
// half-built rig.
struct Rig {
    Rig() {
        // The wait runs the event loop until the first snapshot arrives. item() dereferences the
        // snapshot without a check and relies on this.
        if (!kit.refresh() || !QTest::qWaitFor([&] { return console()->snapshot().has_value(); }))
            qFatal("no live console");
    }
    ConsoleSocket* console() { return kit.live->console(); }
    /// A feed item of the live session by its author and whether it has text.
    FeedItem item(const QString& author, bool withText) {
        // The first match wins and announcements are skipped. The text flag tells apart items of
        // one author, such as a bare gift and a message.
        for (const FeedItem& it : feedItems(*console()->snapshot())) {
            if (it.author() == author && it.hasText() == withText && !it.isAnnouncement())
                return it;
        }
        qFatal("no such item");
    }
    // Gives nullptr when no button has exactly this title. One test uses that to prove a button is
    // gone; those that click the result directly need the title to be in the sheet's current form.
    QPushButton* button(ReportSheet& sheet, const QString& title) {
        for (QPushButton* b : sheet.actionButtons()) {
            if (b->text() == title)
                return b;
        }
        return nullptr;
    }
    // Initialised before the constructor body runs, so refresh() there already has a kit to work
    // on.
    ScreenTestKit kit{liveSessionStart()};
};

} // namespace

// The two inputs select the form: no text gives blockOnly, text with a blocked sender gives
// reportAlreadyBlocked, and text with an unblocked sender gives reportMaybeBlock. The enum is
// carried as an int and compared as one in forms().
void TestSessionReport::forms_data() {
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<bool>("alreadyBlocked");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("note");
    QTest::newRow("gift without message")
        << "mugisha250" << false << false << int(Form::blockOnly) << "Block mugisha250"
        << QStringList{"Block mugisha250"} << true;
    QTest::newRow("message, sender blocked")
        << "jean_paul" << true << true << int(Form::reportAlreadyBlocked) << "Report message"
        << QStringList{"Report"} << false;
    QTest::newRow("message") << "jean_paul" << true << false << int(Form::reportMaybeBlock)
                             << "Report message" << QStringList{"Report only", "Report and block"}
                             << true;
}

void TestSessionReport::forms() {
    QFETCH(QString, author);
    QFETCH(bool, withText);
    QFETCH(bool, alreadyBlocked);
    QFETCH(int, form);
    QFETCH(QString, header);
    QFETCH(QStringList, buttons);
    QFETCH(bool, note);
    Rig rig;
    const FeedItem item = rig.item(author, withText);
    ReportSheet sheet(item, alreadyBlocked, rig.console());
    QCOMPARE(int(sheet.form()), form);
    QCOMPARE(sheet.headerText(), header);
    QStringList titles;
    for (QPushButton* b : sheet.actionButtons())
        titles << b->text();
    QCOMPARE(titles, buttons);
    QCOMPARE(sheet.showsBlockingNote(), note);
    QCOMPARE(sheet.reasonButtons().isEmpty(), !withText);
    // The text is dereferenced only for rows whose item was picked for having some; a bare gift
    // shows the fixed sentence instead.
    QCOMPARE(sheet.previewText(),
             withText ? *item.text() : QStringLiteral("This gift has no message to report."));
    // The order of the action buttons matters: the last is the default one, so in the three-way
    // choice it is "Report and block" and not "Report only".
    QVERIFY(sheet.actionButtons().last()->isDefault());
}

void TestSessionReport::spacingHoldsWhateverThePreview() {
    // A longer preview makes the sheet taller by its own extra lines and moves nothing apart.
    Rig rig;
    const FeedItem base = rig.item("jean_paul", true);
    struct Measured {
        int sheet = 0;
        int preview = 0;
        int gap = 0;
    };
    // Builds a fresh sheet around a copy of the same message with another body, so the text is the
    // only difference between two measurements. The sheet must be exposed first, since the
    // geometry is read from the laid-out window.
    const auto measure = [&](const QString& text) {
        Message m = *base.messageRecord();
        m.body = text;
        ReportSheet sheet(FeedItem::message(m), false, rig.console());
        sheet.show();
        if (!QTest::qWaitForWindowExposed(&sheet))
            qFatal("sheet never shown");
        QWidget* section = sheet.previewWidget()->parentWidget();
        QWidget* reasons = sheet.reasonButtons().first()->parentWidget();
        // QRect::bottom() is top + height - 1, hence the extra -1. A section at y 40 with height
        // 60 has its bottom at 99, and reasons starting at 114 give 114 - 99 - 1 = 14. The
        // subtraction makes sense only while both widgets share a parent, as geometry() is
        // relative to it.
        return Measured{sheet.height(), sheet.previewWidget()->height(),
                        reasons->geometry().top() - section->geometry().bottom() - 1};
    };
    const Measured one = measure(QStringLiteral("Play it again"));
    const Measured three =
        measure(QString(QStringLiteral("Play the one about the lake, ")).repeated(5));
    // Guards the comparison itself: if the long text did not wrap onto further lines, the checks
    // below would pass without testing anything.
    QVERIFY2(three.preview > 2 * one.preview, qPrintable(QString::number(three.preview)));
    QCOMPARE(one.gap, 14);
    QCOMPARE(three.gap, 14);
    // If the preview grows from 20 to 60, the sheet has to grow by exactly 40; any other figure
    // means that spacing elsewhere was stretched or squeezed.
    QCOMPARE(three.sheet - one.sheet, three.preview - one.preview);
}

void TestSessionReport::heightFollowsWhatShows() {
    // An error under the form, and then the thanks screen: the sheet is as tall as what shows.
    Rig rig;
    FeedItem item = rig.item("jean_paul", true);
    Message gone = *item.messageRecord();
    // An id the session does not have makes the report fail, which is how the error line is
    // brought up.
    gone.id = "msg_not_there";
    ReportSheet sheet(FeedItem::message(gone), false, rig.console());
    sheet.setReason(ReportReason::abuse);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* pages = sheet.findChild<QStackedWidget*>();
    QVERIFY(pages);
    // Looks up the current page on each call, so the same lambda follows the stack when it
    // switches pages and QTRY_COMPARE sees fresh values on each retry.
    const auto ownHeight = [&] { return pages->currentWidget()->heightForWidth(sheet.width()); };
    QTRY_COMPARE(sheet.height(), ownHeight());
    const int form = sheet.height();
    rig.button(sheet, "Report only")->click();
    // The error has to be waited for first. Until it shows, the height still matches the bare form
    // and the next comparison would pass too early.
    QTRY_VERIFY(!sheet.errorMessage().isEmpty());
    QTRY_COMPARE(sheet.height(), ownHeight());
    // Matching the page's own height is not enough, as that would also hold if the error took up
    // no room; the sheet must really have grown.
    QVERIFY(sheet.height() > form);

    // This one keeps the message's real id, so the report succeeds and the thanks page is reached.
    ReportSheet thanks(rig.item("jean_paul", true), false, rig.console());
    thanks.setReason(ReportReason::spam);
    thanks.show();
    QVERIFY(QTest::qWaitForWindowExposed(&thanks));
    rig.button(thanks, "Report only")->click();
    QTRY_VERIFY(thanks.showsThanks());
    auto* thanksPages = thanks.findChild<QStackedWidget*>();
    QTRY_COMPARE(thanks.height(), thanksPages->currentWidget()->heightForWidth(thanks.width()));
}

void TestSessionReport::reasonGatesTheButtons() {
    Rig rig;
    ReportSheet sheet(rig.item("jean_paul", true), false, rig.console());
    QStringList labels;
    for (QWidget* w : sheet.reasonButtons())
        labels << static_cast<QAbstractButton*>(w)->text();
    QCOMPARE(labels,
             (QStringList{"Spam", "Abusive or hateful", "Sexual content", "Something else"}));
    for (QPushButton* b : sheet.actionButtons())
        QVERIFY(!b->isEnabled());
    // Clicks the button instead of calling setReason(), so the link from the second label to
    // ReportReason::abuse is tested as well.
    static_cast<QAbstractButton*>(sheet.reasonButtons()[1])->click();
    QCOMPARE(sheet.reason(), std::optional(ReportReason::abuse));
    for (QPushButton* b : sheet.actionButtons())
        QVERIFY(b->isEnabled());
}

void TestSessionReport::reportOnly() {
    Rig rig;
    const FeedItem item = rig.item("jean_paul", true);
    ReportSheet sheet(item, false, rig.console());
    sheet.show();
    sheet.setReason(ReportReason::spam);
    rig.button(sheet, "Report only")->click();
    // Checked with no event loop in between: the sheet must turn busy within the click itself, not
    // when the answer arrives.
    QVERIFY(sheet.isBusy());
    QTRY_VERIFY(sheet.showsThanks());
    QCOMPARE(sheet.shownThanksTitle(), QStringLiteral("Thanks for reporting"));
    QCOMPARE(sheet.shownThanksMessage(),
             QStringLiteral("VUNDEL will review the message within 24 hours and remove it if it "
                            "breaks the rules."));
    QCOMPARE(rig.kit.commandCount("report_message"), 1);
    QCOMPARE(rig.kit.commandCount("block_user"), 0);
    // Taking the last command works as long as nothing is sent after the report.
    const QJsonObject report = rig.kit.wire().commands().last();
    QCOMPARE(report.value("message_id").toString(), item.messageRecord()->id);
    QCOMPARE(report.value("reason").toString(), QStringLiteral("spam"));
    sheet.doneButton()->click();
    QVERIFY(!sheet.isVisible());
}

void TestSessionReport::reportAndBlock() {
    Rig rig;
    const FeedItem item = rig.item("claudine.k", true); // a gift with its message
    ReportSheet sheet(item, false, rig.console());
    sheet.setReason(ReportReason::other);
    rig.button(sheet, "Report and block")->click();
    QTRY_VERIFY(sheet.showsThanks());
    const QList<QJsonObject> commands = rig.kit.wire().commands();
    QStringList types;
    for (const QJsonObject& c : commands) {
        // The console also sends "active" commands of its own accord; they are left out so that
        // the list holds the report and the block in the order they were sent.
        if (c.value("type") != "active")
            types << c.value("type").toString();
    }
    QCOMPARE(types, (QStringList{"report_message", "block_user"}));
    QCOMPARE(commands.last().value("forever").toBool(), true);
    QCOMPARE(commands.last().value("account_id").toString(), item.senderAccountId());
    QCOMPARE(sheet.shownThanksMessage(),
             QStringLiteral("claudine.k can no longer message you. VUNDEL will review the message "
                            "within 24 hours and remove it if it breaks the rules."));
    // The new block reaches the snapshot.
    QTRY_VERIFY(isBlockedItem(item, rig.console()->snapshot()->blocked));
}

void TestSessionReport::blockOnly() {
    Rig rig;
    const FeedItem item = rig.item("mugisha250", false);
    ReportSheet sheet(item, false, rig.console());
    rig.button(sheet, "Block mugisha250")->click();
    QTRY_VERIFY(sheet.showsThanks());
    QCOMPARE(rig.kit.commandCount("block_user"), 1);
    QCOMPARE(rig.kit.commandCount("report_message"), 0);
    QCOMPARE(sheet.shownThanksTitle(), QStringLiteral("mugisha250 is blocked"));
    QCOMPARE(
        sheet.shownThanksMessage(),
        QStringLiteral("They can no longer message you. You can unblock them in Blocked fans."));
    QCOMPARE(ReportSheet::thanksMessage(item, true), sheet.shownThanksMessage());
}

void TestSessionReport::followsBlocksWhileOpen() {
    Rig rig;
    const FeedItem item = rig.item("claudine.k", true);
    ReportSheet sheet(item, false, rig.console());
    sheet.show();
    QCOMPARE(sheet.form(), ReportSheet::Form::reportMaybeBlock);
    sheet.setReason(ReportReason::spam);
    // The fan is blocked elsewhere while the sheet is open.
    QVERIFY(
        await(rig.console()->send(ConsoleCommand::blockUser(item.senderAccountId(), true))).ok());
    QTRY_VERIFY(isBlockedItem(item, rig.console()->snapshot()->blocked));
    // Compared without a wait: once the snapshot holds the block, the sheet must already have
    // changed form.
    QCOMPARE(sheet.form(), ReportSheet::Form::reportAlreadyBlocked);
    QVERIFY(!sheet.showsBlockingNote());
    QCOMPARE(sheet.reason(), std::optional(ReportReason::spam));
    QVERIFY(!rig.button(sheet, "Report and block"));
    QPushButton* report = rig.button(sheet, "Report");
    QVERIFY(report && report->isEnabled());
    report->click();
    QTRY_VERIFY(sheet.showsThanks());
    QCOMPARE(rig.kit.commandCount("report_message"), 1);
    QCOMPARE(rig.kit.commandCount("block_user"), 1);

    // And unblocked again: blocking is offered once more, the reason still picked.
    ReportSheet again(item, true, rig.console());
    again.setReason(ReportReason::abuse);
    QVERIFY(await(rig.console()->send(ConsoleCommand::unblockUser(item.senderAccountId()))).ok());
    QTRY_COMPARE(again.form(), ReportSheet::Form::reportMaybeBlock);
    QVERIFY(again.showsBlockingNote());
    QCOMPARE(again.reason(), std::optional(ReportReason::abuse));
    QVERIFY(rig.button(again, "Report and block")->isEnabled());
}

void TestSessionReport::blockOnlyWhenAlreadyBlockedSendsNothing() {
    Rig rig;
    ReportSheet sheet(rig.item("mugisha250", false), true, rig.console());
    rig.button(sheet, "Block mugisha250")->click();
    QTRY_VERIFY(sheet.showsThanks());
    // Answered after anything sent before it on the console.
    runPosted();
    QVERIFY(await(rig.console()->send(ConsoleCommand::resync())).ok());
    // A count of zero means something only after the round trip above; read straight after the
    // thanks screen, it could miss a command still on its way.
    QCOMPARE(rig.kit.commandCount("block_user"), 0);
}

void TestSessionReport::failedReportNeverSendsTheBlock() {
    Rig rig;
    FeedItem item = rig.item("jean_paul", true);
    Message gone = *item.messageRecord();
    gone.id = "msg_not_there";
    item = FeedItem::message(gone);
    ReportSheet sheet(item, false, rig.console());
    sheet.setReason(ReportReason::abuse);
    rig.button(sheet, "Report and block")->click();
    QTRY_COMPARE(sheet.errorMessage(), QStringLiteral("Nothing with this id in the session."));
    // Not being busy shows the sequence has ended, so the zero block count below is final and not
    // merely early.
    QVERIFY(!sheet.isBusy());
    QVERIFY(!sheet.showsThanks());
    QCOMPARE(rig.kit.commandCount("block_user"), 0);
    QVERIFY(rig.button(sheet, "Report and block")->isEnabled());
}

void TestSessionReport::failedBlockKeepsTheReportAndRetriesBoth() {
    Rig rig;
    FeedItem item = rig.item("jean_paul", true);
    Message stranger = *item.messageRecord();
    // The message id stays valid while the account is unknown, so the report goes through and only
    // the block that follows it fails.
    stranger.senderAccountId = "acc_nobody_here";
    item = FeedItem::message(stranger);
    ReportSheet sheet(item, false, rig.console());
    sheet.setReason(ReportReason::spam);
    rig.button(sheet, "Report and block")->click();
    QTRY_COMPARE(sheet.errorMessage(), QStringLiteral("No fan with this account in the session."));
    QCOMPARE(rig.kit.commandCount("report_message"), 1);
    rig.button(sheet, "Report and block")->click();
    // The retry ends in the same error text, so waiting on that would pass at once; the count
    // going from 1 to 2 shows the second attempt. The report count needs no wait, because the
    // report is sent before the block.
    QTRY_COMPARE(rig.kit.commandCount("block_user"), 2);
    QCOMPARE(rig.kit.commandCount("report_message"), 2);
    QVERIFY(!sheet.showsThanks());
}

void TestSessionReport::cancelWhileBusyClosesAndTheCommandsGoOn() {
    Rig rig;
    // On the heap because WA_DeleteOnClose deletes the sheet when it closes. The QPointer then
    // turns null, and the raw pointer must not be used after that.
    auto* sheet = new ReportSheet(rig.item("jean_paul", true), false, rig.console());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ReportSheet> alive = sheet;
    sheet->show();
    sheet->setReason(ReportReason::spam);
    // Has to come before the click: with no answer to the report, the sheet stays busy for as long
    // as the test needs.
    rig.kit.wire().setWithholdAnswers(true);
    rig.button(*sheet, "Report and block")->click();
    QVERIFY(sheet->isBusy());
    // The window's own close is refused while busy; Cancel and Escape are not.
    sheet->close();
    QVERIFY(sheet->isVisible());
    QVERIFY(sheet->cancelButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(!alive);
    rig.kit.wire().setWithholdAnswers(false);
    // The block still follows the report.
    QTRY_COMPARE(rig.kit.commandCount("block_user"), 1);
    QCOMPARE(rig.kit.commandCount("report_message"), 1);
}

void TestSessionReport::openedFromTheFeed() {
    Rig rig;
    SessionScreen screen(rig.kit.context, kLive, true);
    screen.resize(1120, 760);
    screen.show();
    QTRY_VERIFY(screen.content() && screen.content()->isRunning());
    SessionContent* content = screen.content();
    FeedSection* feed = content->feed();
    // The flag's rectangle is null until the first row has one to show, and the click needs its
    // centre.
    QTRY_VERIFY(!feed->view()->flagRect(0).isNull());
    const QRect flag = feed->view()->flagRect(0);
    // Sent to the viewport, since that is the widget of a scrolling view that receives mouse
    // events.
    QTest::mouseClick(feed->view()->viewport(), Qt::LeftButton, {}, flag.center());
    QTRY_VERIFY(content->reportSheet());
    QVERIFY(qobject_cast<ReportSheet*>(content->reportSheet()));
    QCOMPARE(content->reporting()->id(), feed->model()->at(0).id());
    QVERIFY(feed->model()->index(0).data(FeedModel::reportingRole).toBool());
    qobject_cast<ReportSheet*>(content->reportSheet())->cancelButton()->click();
    // Cancel must also clear the item being reported, and with it the row's reportingRole, or the
    // row would stay marked.
    QTRY_VERIFY(!content->reporting());
    QVERIFY(!feed->model()->index(0).data(FeedModel::reportingRole).toBool());
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp and not in a header.
QTEST_MAIN(TestSessionReport)
#include "tst_session_report.moc"
