// The session screen on the stand-in: which face shows for each session and console, the
// hand-over from a draft's own console to the live store's, the toolbar per state, the
// confirmations, the commands and their failures, and presence.

#include "Fixture.h"
#include "SessionRecords.h"
#include "SteppedClock.h"
#include "live/ConsoleSocket.h"
#include "model/TextFormatting.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedSection.h"
#include "screens/session/GiftsHero.h"
#include "screens/session/LiveHeader.h"
#include "screens/session/LiveSpectrum.h"
#include "screens/session/LiveTitle.h"
#include "screens/session/SessionContent.h"
#include "screens/session/SessionScreen.h"
#include "screens/session/SessionSummaryView.h"
#include "screens/session/SpectrumClock.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ErrorText.h"
#include "ui/HeroButtonLabel.h"
#include "ui/LoadView.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"
#include "ui/WideLabel.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Face = SessionScreen::Face;
using Status = LiveSocket::Status;

namespace {

/// Runs what is left in the queue: objects deleted later, work posted by a click.
void flushPosted() {
    // processEvents() on its own does not reliably deliver DeferredDelete events when no event
    // loop is running, so they are sent by hand first. The pass after that handles whatever the
    // destructors posted in turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// A command that the stand-in answers after everything sent before it on `console`, so
/// that the stand-in's list of commands is complete once it is back.
bool wireBarrier(ConsoleSocket* console) {
    // The result is false when the command fails, so callers wrap it in QVERIFY. It matters most
    // before a count of zero: counting straight after a click would pass simply because a wrongly
    // sent command had not arrived yet.
    return await(console->send(ConsoleCommand::resync())).ok();
}

/// A call to the stand-in behind the app's requests so far.
bool serviceBarrier(ScreenTestKit& kit) {
    // Any answered request would do here; the ended session's summary is used because it touches
    // neither the session list nor the draft whose requests are being counted.
    return await(kit.h.api->fetchSessionSummary(QString::fromLatin1(Fixture::endedSession))).ok();
}

} // namespace

// Qt Test runs each private slot as a test, in the order of declaration. A slot whose name ends in
// _data is not a test itself but supplies the rows for the test of the same name. Each test builds
// its own kit, so none depends on what an earlier one did.
class TestSessionScreen : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, so that widgets and sockets
    // marked for deletion are gone before the next kit is built.
    void cleanup() { flushPosted(); }

    void liveSessionOnTheStoresConsole();
    void cachedLiveSessionWaitsForTheStoresConsole();
    void draftOpensItsOwnConsole();
    void draftListArrivingLaterStillOpensTheConsole();
    void startHandsOverToTheStoresConsole();
    void leavingADraftClosesOnlyItsOwnConsole();
    void finishedSessionShowsItsCachedSummary();
    void finishedSessionWithoutCacheLoadsOrFails();
    void unknownSessionLoadsItsSummary();
    void liveSessionWithoutConsoleHasFinished();
    void toolbarPerState_data();
    void toolbarPerState();
    void endDialogSendsOnlyWhenConfirmed();
    void cancelDialogSendsOnlyWhenConfirmed();
    void confirmationsAnsweredWithReturn_data();
    void confirmationsAnsweredWithReturn();
    void cancelConfirmedAfterTheDraftWentLiveSendsNothing();
    void pauseAndOpenAgain();
    void commandWhileReconnectingFails();
    void busyCountsEveryCommand();
    void presence();
    void draftSubtitle();
    void feedFollowsFramesInPlace();
    void endedWhileShownShowsTheSummary();
    void goingLiveAfterAnEndedSessionAsksForNoSummary();
};

namespace {

const QString kLive = QString::fromLatin1(Fixture::liveSession);
const QString kPaused = QString::fromLatin1(Fixture::pausedSession);
const QString kDraft = QString::fromLatin1(Fixture::draftSession);
const QString kPlainDraft = QString::fromLatin1(Fixture::plainDraftSession);
const QString kEnded = QString::fromLatin1(Fixture::endedSession);

// Owns a visible screen for one scope. It is declared after the kit in each test, so it is
// destroyed first, while the context the screen was given still exists.
struct Shown {
    Shown(ScreenTestKit& kit, const QString& id, bool liveSection = false)
        : screen(new SessionScreen(kit.context, id, liveSection)) {
        screen->resize(1120, 760);
        screen->show();
    }
    ~Shown() { delete screen; }
    // Asks the screen anew on each call, as the content can be absent or change with the face.
    // Tests that keep the pointer in a local rely on the same view staying in place, or hold it in
    // a QPointer.
    SessionContent* content() const { return screen->content(); }
    SessionScreen* screen;
};

// Polls between turns of the event loop and returns false on timeout. A face that comes and goes
// within one turn can be missed, which is why some tests record faces from signals instead.
bool waitForFace(SessionScreen& screen, Face face, int ms = 10000) {
    return QTest::qWaitFor([&] { return screen.face() == face; }, ms);
}

// Stricter than waiting for the content face, since a draft has that face too: the content must
// also report that it is running, which it does for live and paused sessions. The null check comes
// before isRunning() because content() can be null on the way.
bool waitForLiveLayout(SessionScreen& screen) {
    return QTest::qWaitFor([&] {
        return screen.face() == Face::content && screen.content() && screen.content()->isRunning();
    });
}

} // namespace

void TestSessionScreen::liveSessionOnTheStoresConsole() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    QVERIFY(kit.live->console()->sessionId() == kLive);
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    // Pointer equality is the point: the screen must share the store's socket instead of opening a
    // second one for the same session, hence also no own console.
    QCOMPARE(shown.screen->console(), kit.live->console());
    QVERIFY(!shown.screen->ownConsole());
    SessionContent* content = shown.content();
    QCOMPARE(content->console(), kit.live->console());
    QCOMPARE(content->toolbarItems(),
             (QStringList{"Edit details", "QR code", "Pause", "End session"}));
    QVERIFY(content->liveTitle()->isVisible());
    QVERIFY(content->hero()->isAnimating());
    // The expected amount and row count are taken from the snapshot the screen is showing, so the
    // test does not depend on the figures in the fixture.
    QCOMPARE(content->hero()->amountMinor(), kit.live->console()->snapshot()->totals.netMinor);
    QCOMPARE(content->feed()->model()->rowCount(),
             int(feedItems(*kit.live->console()->snapshot()).size()));
    QCOMPARE(shown.screen->windowTitle(), QStringLiteral("Sunday Acoustic Brunch"));
}

void TestSessionScreen::cachedLiveSessionWaitsForTheStoresConsole() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    // Next start: the list comes from the cache and the console is not connected yet.
    kit.rebuildLive();
    QVERIFY(kit.live->sessions().isLoaded());
    // The list already names the session as live while the socket is closed. That has to give the
    // skeleton; taking the closed console at face value would wrongly announce a finished session.
    QCOMPARE(kit.live->console()->status(), Status::closed);
    Shown shown(kit, kLive, true);
    QCOMPARE(shown.screen->face(), Face::skeleton);
    QVERIFY(kit.refresh());
    QVERIFY(waitForLiveLayout(*shown.screen));
}

void TestSessionScreen::draftOpensItsOwnConsole() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kDraft);
    QVERIFY(shown.screen->ownConsole());
    QCOMPARE(shown.screen->console(), shown.screen->ownConsole());
    // Checked before waiting, and either face is accepted because it depends on whether a snapshot
    // is already there. What must not appear is a face for a finished session.
    QVERIFY(shown.screen->face() == Face::skeleton || shown.screen->face() == Face::content);
    QVERIFY(waitForFace(*shown.screen, Face::content));
    SessionContent* content = shown.content();
    QVERIFY(!content->isRunning());
    QVERIFY(content->draftLayout()->isVisible());
    QCOMPARE(content->toolbarItems(), (QStringList{"Edit details", "Cancel performance"}));
    QVERIFY(content->startButton()->isVisible());
    QVERIFY(!content->liveTitle()->isVisible());
}

void TestSessionScreen::draftListArrivingLaterStillOpensTheConsole() {
    ScreenTestKit kit{liveSessionStart()};
    Shown shown(kit, kDraft);
    // Nothing has been refreshed, so the screen cannot yet know that the id is a draft. It has to
    // react to the list when it comes, not decide once in its constructor.
    QVERIFY(!shown.screen->ownConsole());
    QVERIFY(kit.refresh());
    QTRY_VERIFY(shown.screen->ownConsole());
    QVERIFY(waitForFace(*shown.screen, Face::content));
}

void TestSessionScreen::startHandsOverToTheStoresConsole() {
    ScreenTestKit kit{liveSessionStart()};
    // With no session active the store has nothing to follow, so the started draft is the one it
    // picks up. The check on liveSession() below confirms that starting point.
    kit.endActiveSessions();
    QVERIFY(kit.refresh());
    QVERIFY(!kit.live->liveSession());
    Shown shown(kit, kDraft);
    QVERIFY(waitForFace(*shown.screen, Face::content));
    // A QPointer turns null when its object is destroyed, which lets the test see further down
    // that the draft's console was really deleted and not just let go.
    QPointer<ConsoleSocket> own = shown.screen->ownConsole();
    // Taken after the first refresh, so only requests caused by the start are counted: with n
    // lists before, exactly n + 1 are expected at the end.
    const int listsBefore = kit.h.requestCount("GET", "/api/v1/sessions");
    shown.content()->startButton()->click();
    QTRY_VERIFY(kit.live->liveSession() && kit.live->liveSession()->id == kDraft);
    // The live layout can appear first on the draft's own console. The screen then changes to the
    // store's, possibly passing through a moment without a snapshot, so the same wait is repeated
    // after the change.
    QVERIFY(waitForLiveLayout(*shown.screen));
    QTRY_COMPARE(shown.screen->console(), kit.live->console());
    QVERIFY(waitForLiveLayout(*shown.screen));
    QCOMPARE(shown.content()->console(), kit.live->console());
    QTRY_VERIFY(!own);
    QVERIFY(!shown.screen->ownConsole());
    QCOMPARE(kit.commandCount("session", "start"), 1);
    // The state went from draft to live once; passing through "no snapshot" on the way to the
    // store's console refreshed nothing more.
    QVERIFY(serviceBarrier(kit));
    QCOMPARE(kit.h.requestCount("GET", "/api/v1/sessions"), listsBefore + 1);
    QCOMPARE(kit.wire().openConnections(standin::LiveFeeds::Feed::console, kDraft), 1);
}

void TestSessionScreen::leavingADraftClosesOnlyItsOwnConsole() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    // Created without the Shown helper because the test has to hide and delete the screen at
    // moments of its own choosing.
    auto* screen = new SessionScreen(kit.context, kDraft, false);
    screen->show();
    QVERIFY(waitForFace(*screen, Face::content));
    ConsoleSocket* own = screen->ownConsole();
    // Hiding alone must close the draft's console, without waiting for deletion. The status is
    // read directly afterwards, with no event loop in between, so the close has to happen within
    // hide().
    screen->hide();
    QCOMPARE(own->status(), Status::closed);
    QCOMPARE(kit.live->console()->status(), Status::live);
    delete screen;
    // The live session's screen goes without touching the store's console either.
    auto* live = new SessionScreen(kit.context, kLive, true);
    live->show();
    QVERIFY(waitForLiveLayout(*live));
    delete live;
    // Lets deferred deletions and posted work run before the status is read; a disconnect that
    // only happens in a later turn of the loop would otherwise go unnoticed.
    flushPosted();
    QCOMPARE(kit.live->console()->status(), Status::live);
}

void TestSessionScreen::finishedSessionShowsItsCachedSummary() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    const auto fetched = await(kit.h.api->fetchSessionSummary(kEnded));
    QVERIFY(fetched.ok());
    Snapshot cached = *fetched.value;
    cached.session.title = "From the cache";
    kit.h.cache.write("summary-" + kEnded, cached);
    Shown shown(kit, kEnded);
    {
        // A plain QCOMPARE without retry: the cached summary has to be there as soon as the screen
        // is shown, before the event loop has had a chance to deliver an answer.
        QCOMPARE(shown.screen->face(), Face::summaryPanel);
        QCOMPARE(shown.screen->summaryPanel()->state(), LoadView::State::loaded);
        QCOMPARE(shown.screen->summaryView()->data().session.title,
                 QStringLiteral("From the cache"));
        // Then the fetched one replaces it.
        QTRY_COMPARE(shown.screen->summaryView()->data().session.title,
                     QStringLiteral("New Year Countdown Live"));
    }
}

void TestSessionScreen::finishedSessionWithoutCacheLoadsOrFails() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    {
        Shown shown(kit, kEnded);
        // Nothing is in the cache this time, so the panel starts out loading, unlike in the test
        // above where it is loaded at once.
        QCOMPARE(shown.screen->summaryPanel()->state(), LoadView::State::loading);
        QTRY_COMPARE(shown.screen->summaryPanel()->state(), LoadView::State::loaded);
        QVERIFY(shown.screen->summaryView());
    }
    // A cached copy would show as loaded straight away and hide the failure, so any copy the first
    // screen left behind is removed before the second one opens.
    kit.h.cache.remove("summary-" + kEnded);
    // Only one request is made to fail: the screen's own load gets the 500, and the request sent
    // by the retry button gets a normal answer.
    kit.h.server.failNextWithError("GET", "/api/v1/sessions/" + kEnded + "/summary", 1, 500, "oops",
                                   "Broken");
    Shown shown(kit, kEnded);
    QTRY_COMPARE(shown.screen->summaryPanel()->state(), LoadView::State::failed);
    shown.screen->summaryPanel()->retryButton()->click();
    QTRY_COMPARE(shown.screen->summaryPanel()->state(), LoadView::State::loaded);
}

void TestSessionScreen::unknownSessionLoadsItsSummary() {
    ScreenTestKit kit{liveSessionStart()};
    // No session list and no console: the summary, which for a draft is the console view
    // without a console.
    Shown shown(kit, kPlainDraft);
    // With no list to say what the session is, the panel that loads a summary is the starting
    // point, and the answer then decides which view is shown in it.
    QCOMPARE(shown.screen->face(), Face::summaryPanel);
    QTRY_VERIFY(shown.screen->content());
    SessionContent* content = shown.content();
    // Without a console no command could be sent, so the toolbar is empty and the start button is
    // hidden even though the draft layout is shown.
    QVERIFY(!content->console());
    QVERIFY(content->draftLayout()->isVisible());
    QVERIFY(content->toolbarItems().isEmpty());
    QVERIFY(!content->startButton()->isVisible());
}

void TestSessionScreen::liveSessionWithoutConsoleHasFinished() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    // The list says paused, but the store follows the live one: this screen has no console.
    QVERIFY(kit.live->liveSession()->id == kLive);
    Shown shown(kit, kPaused);
    QCOMPARE(shown.screen->face(), Face::finished);
    // The cast gives null if the face is built from another widget, so the QVERIFY below also
    // checks the type before the title is read.
    auto* notice = qobject_cast<ContentUnavailableView*>(shown.screen->faceWidget());
    QVERIFY(notice);
    QCOMPARE(notice->title(), QStringLiteral("This session has finished"));
}

void TestSessionScreen::toolbarPerState_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("running");
    QTest::newRow("live") << "live"
                          << QStringList{"Edit details", "QR code", "Pause", "End session"} << true;
    QTest::newRow("paused") << "paused" << QStringList{"Edit details", "Open again", "End session"}
                            << true;
    // A state the app does not recognise must leave the screen usable: it does not count as
    // running, and editing is the only action offered.
    QTest::newRow("unknown") << "rehearsal" << QStringList{"Edit details"} << false;
}

void TestSessionScreen::toolbarPerState() {
    QFETCH(QString, state);
    QFETCH(QStringList, items);
    QFETCH(bool, running);
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    QJsonObject session = *kit.wireSession(kLive);
    session.insert("state", state);
    if (state == "paused")
        session.insert("paused_at", "2025-03-07T19:41:00Z");
    kit.wire().pushConsole(kLive,
                           QJsonObject{{"type", "session"}, {"cursor", 999}, {"session", session}});
    QTRY_COMPARE(shown.content()->toolbarItems(), items);
    SessionContent* content = shown.content();
    QCOMPARE(content->isRunning(), running);
    QCOMPARE(content->liveTitle()->isVisible(), running);
    // isVisibleTo() asks whether the button would show if the content did, so the check does not
    // depend on the state of the window itself.
    QCOMPARE(content->openAgainButton()->isVisibleTo(content), state == "paused");
    // Narrower than running: a paused session keeps the live layout and title, but its hero stands
    // still. For the paused row running is true and animating is false.
    QCOMPARE(content->hero()->isAnimating(), state == "live");
    if (state == "paused")
        QVERIFY(content->header()->shownStatus()->startsWith("Paused since "));
    if (!running)
        QVERIFY(content->startButton()->isVisible());
    // Looked up in every row, also where Pause is not among the toolbar items. The button
    // therefore has to exist in all states and merely be left out of the shown items.
    QCOMPARE(content->toolbarButton("Pause")->toolTip(),
             QStringLiteral("Pause: fans can’t send gifts until you open again"));
    QCOMPARE(content->toolbarButton("Edit details")->toolTip(),
             QStringLiteral("Edit title, schedule, goal and poster"));
}

void TestSessionScreen::endDialogSendsOnlyWhenConfirmed() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    SessionContent* content = shown.content();
    // click() returns while the dialog is still open, so the dialog must not run a blocking loop
    // of its own; otherwise the lines below would not run until it was answered.
    content->toolbarButton("End session")->click();
    QMessageBox* box = content->endDialog();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("End this live session?"));
    QCOMPARE(box->informativeText(),
             QStringLiteral("Fans can no longer send gifts or messages. You can’t restart it."));
    QVERIFY(wireBarrier(content->console()));
    QCOMPARE(kit.commandCount("session"), 0);
    // The buttons are found by their text, which also pins the wording. If a label changes, the
    // pointer stays null and the check after the loop fails.
    QPushButton* keep = nullptr;
    QPushButton* end = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "Keep performing")
            keep = qobject_cast<QPushButton*>(b);
        if (b->text() == "End session")
            end = qobject_cast<QPushButton*>(b);
    }
    QVERIFY(keep && end);
    QCOMPARE(box->buttonRole(end), QMessageBox::DestructiveRole);
    keep->click();
    QTRY_VERIFY(!content->endDialog());
    flushPosted();
    QVERIFY(wireBarrier(content->console()));
    // Still zero after the dialog was dismissed, with a second barrier so that a command sent by
    // the wrong button would have been counted by now.
    QCOMPARE(kit.commandCount("session"), 0);

    // The summary face shows while the console holds the ended snapshot; the store's refresh
    // moves the screen on from it soon after, at times within the same turn of the loop.
    bool summaryShown = false;
    connect(content->console(), &ConsoleSocket::snapshotChanged, this, [&] {
        // Once true it stays true, so a summary that was shown for a single snapshot still counts
        // after the screen has moved on.
        summaryShown =
            summaryShown || (shown.screen->face() == Face::summary && shown.screen->summaryView());
    });
    content->toolbarButton("End session")->click();
    // The buttons are looked up again because this is a new dialog; those found earlier belonged
    // to the one that was dismissed.
    for (QAbstractButton* b : content->endDialog()->buttons()) {
        if (b->text() == "End session")
            b->click();
    }
    QTRY_COMPARE(kit.commandCount("session", "end"), 1);
    // The snapshot reports the end: the summary built from it.
    QTRY_VERIFY_WITH_TIMEOUT(summaryShown, 10000);
}

void TestSessionScreen::cancelDialogSendsOnlyWhenConfirmed() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kDraft);
    QVERIFY(waitForFace(*shown.screen, Face::content));
    SessionContent* content = shown.content();
    content->toolbarButton("Cancel performance")->click();
    QMessageBox* box = content->cancelDialog();
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Cancel this performance?"));
    // Unlike ending a live session, cancelling comes without any further explanation in the
    // dialog.
    QVERIFY(box->informativeText().isEmpty());
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "Keep it")
            b->click();
    }
    // Clears away the dismissed dialog, so that the next click on the toolbar opens a new one.
    flushPosted();
    QVERIFY(wireBarrier(content->console()));
    QCOMPARE(kit.commandCount("session"), 0);
    content->toolbarButton("Cancel performance")->click();
    for (QAbstractButton* b : content->cancelDialog()->buttons()) {
        if (b->text() == "Cancel performance")
            b->click();
    }
    QTRY_COMPARE(kit.commandCount("session", "cancel"), 1);
    QVERIFY(waitForFace(*shown.screen, Face::summary));
}

void TestSessionScreen::confirmationsAnsweredWithReturn_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("focusOnTheAction");
    QTest::newRow("end") << "end" << false;
    // The harder rows: a push button that has the focus normally takes Return as a click on
    // itself, so the dialog must keep the key from confirming the action.
    QTest::newRow("end, the action focused") << "end" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("cancel, the action focused") << "cancel" << true;
}

// Return and Enter answer with the button that changes nothing.
void TestSessionScreen::confirmationsAnsweredWithReturn() {
    QFETCH(QString, dialog);
    QFETCH(bool, focusOnTheAction);
    const bool end = dialog == "end";
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, end ? kLive : kDraft, end);
    // Only the live session has a running layout to wait for; the draft's content never reports
    // running before it starts, so the wait depends on the dialog under test.
    QVERIFY(end ? waitForLiveLayout(*shown.screen) : waitForFace(*shown.screen, Face::content));
    SessionContent* content = shown.content();
    const QString action = end ? "End session" : "Cancel performance";
    // Return on the main keyboard and Enter on the keypad are different key codes in Qt, so
    // handling one does not cover the other. The keypad key is sent with its modifier, as a real
    // keyboard would.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        content->toolbarButton(action)->click();
        QPointer<QMessageBox> box = end ? content->endDialog() : content->cancelDialog();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // The key goes to the dialog itself unless the row asks for the action button, in which
        // case it goes straight to the button that has the focus.
        QWidget* target = box;
        if (focusOnTheAction) {
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == action) {
                    b->setFocus();
                    target = b;
                }
            }
        }
        QTest::keyClick(target, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // The box is a QPointer, so this waits until the dialog has been destroyed and not just
        // hidden. The next key then starts with a new dialog.
        QTRY_VERIFY(!box);
    }
    flushPosted();
    QVERIFY(wireBarrier(content->console()));
    QCOMPARE(kit.commandCount("session"), 0);
}

// The question was asked of a draft; the answer comes after the draft went live.
void TestSessionScreen::cancelConfirmedAfterTheDraftWentLiveSendsNothing() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kDraft);
    QVERIFY(waitForFace(*shown.screen, Face::content));
    SessionContent* content = shown.content();
    // The console must be connected before the question is asked. Otherwise the zero at the end
    // could come from a command that failed for want of a connection.
    QTRY_COMPARE(content->console()->status(), Status::live);
    content->toolbarButton("Cancel performance")->click();
    QPointer<QMessageBox> box = content->cancelDialog();
    QVERIFY(box);
    Snapshot live = content->data();
    live.session.state = SessionState::live;
    live.session.startedAt = QDateTime::currentDateTimeUtc();
    content->setData(live);
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == "Cancel performance")
            b->click();
    }
    flushPosted();
    QVERIFY(wireBarrier(content->console()));
    QCOMPARE(kit.commandCount("session", "cancel"), 0);
}

void TestSessionScreen::pauseAndOpenAgain() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    shown.content()->toolbarButton("Pause")->click();
    QTRY_COMPARE(shown.content()->toolbarItems(),
                 (QStringList{"Edit details", "Open again", "End session"}));
    QVERIFY(shown.content()->openAgainButton()->isVisible());
    // The session frame may come before the pause's answer: the button waits for it.
    QTRY_VERIFY(shown.content()->openAgainButton()->isEnabled());
    // click() does nothing on a disabled button, so without the wait above the resume would at
    // times not be sent and the toolbar would never change back.
    shown.content()->openAgainButton()->click();
    QTRY_COMPARE(shown.content()->toolbarItems(),
                 (QStringList{"Edit details", "QR code", "Pause", "End session"}));
    QCOMPARE(kit.commandCount("session", "pause"), 1);
    QCOMPARE(kit.commandCount("session", "resume"), 1);
    QVERIFY(shown.content()->errorMessage().isEmpty());
}

void TestSessionScreen::commandWhileReconnectingFails() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    // Set before the connections are dropped: a quick reconnect would otherwise get its snapshot
    // and could be live again before the click on Pause.
    kit.wire().setSnapshotOnConnect(false);
    kit.wire().dropConnections();
    QTRY_VERIFY(kit.live->console()->status() != Status::live);
    SessionContent* content = shown.content();
    QVERIFY(content);
    QTRY_VERIFY(content->header()->shownStatus().has_value());
    content->toolbarButton("Pause")->click();
    QTRY_COMPARE(content->errorMessage(),
                 QStringLiteral("Not connected. Wait a moment and try again."));
    // A command that fails has to leave the busy count as well, or the screen would stay busy for
    // good.
    QVERIFY(!content->isBusy());
    kit.wire().setSnapshotOnConnect(true);
}

void TestSessionScreen::busyCountsEveryCommand() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    SessionContent* content = shown.content();
    kit.wire().setWithholdAnswers(true);
    content->run(ConsoleCommand::announce("one"));
    content->run(ConsoleCommand::announce("two"));
    QVERIFY(content->isBusy());
    QTRY_COMPARE(kit.commandCount("announce"), 2);
    // The first answer frees nothing while the second still waits.
    kit.wire().releaseAnswers();
    QTRY_VERIFY(!content->isBusy());
    kit.wire().setWithholdAnswers(false);
    // The toolbar stays usable while a command runs.
    kit.wire().setWithholdAnswers(true);
    content->run(ConsoleCommand::announce("three"));
    QVERIFY(content->toolbarButton("Pause")->isEnabled());
    kit.wire().setWithholdAnswers(false);
    QTRY_VERIFY(!content->isBusy());
}

void TestSessionScreen::presence() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    QTRY_VERIFY(kit.commandCount("active") >= 1); // when the console first went live
    SteppedClock clock;
    clock.advance(1600);
    // The baseline for the rest: with n here, the first tap gives n + 1 and the activation n + 2.
    // If the second tap had sent something too, the count would reach n + 3.
    const int before = kit.commandCount("active");
    QTest::mouseClick(shown.content()->hero(), Qt::LeftButton);
    QTRY_COMPARE(kit.commandCount("active"), before + 1);
    // Within the presence interval a tap sends nothing; becoming active always does.
    QTest::mouseClick(shown.content()->hero(), Qt::LeftButton);
    kit.desktop.activate();
    QTRY_COMPARE(kit.commandCount("active"), before + 2);
    // Reaching n + 2 once is not enough, since a further command could still be on its way. The
    // barrier brings it in before the count is compared again.
    QVERIFY(wireBarrier(shown.content()->console()));
    QCOMPARE(kit.commandCount("active"), before + 2);
}

void TestSessionScreen::draftSubtitle() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kDraft);
    QVERIFY(waitForFace(*shown.screen, Face::content));
    // The venues load in with the screen; the draft has a venue and a schedule.
    QTRY_VERIFY(shown.content()->subtitle().contains(" · "));
    const Snapshot data = shown.content()->data();
    // The expected text comes from the same formatter and the content's own data, so the check
    // holds in any locale and time zone.
    QVERIFY(shown.content()->subtitle().endsWith(
        abbreviatedDateTimeText(*data.session.scheduledStartAt)));
    QVERIFY(shown.content()->subtitle().startsWith("Sundowner"));
    QVERIFY(kit.h.cache.read<QList<Venue>>("venues").has_value());

    // Opened while the first draft's screen is still there, so two screens with a console each
    // exist side by side.
    Shown plain(kit, kPlainDraft);
    QVERIFY(waitForFace(*plain.screen, Face::content));
    QCOMPARE(plain.content()->subtitle(), QString());
    // isHidden() is true only when the label itself was hidden, so an empty label that still takes
    // up room in the layout would fail here.
    QVERIFY(plain.content()->subtitleLabel()->isHidden());
}

void TestSessionScreen::feedFollowsFramesInPlace() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    // If the view were rebuilt for a frame, this would turn null or differ from the screen's
    // current content, which the comparison further down would catch.
    QPointer<SessionContent> content = shown.content();
    FeedModel* model = content->feed()->model();
    const int rows = model->rowCount();
    kit.wire().sendTip(kLive, "acc_new_fan", "newbie", 3000, "Hello from the back");
    QTRY_COMPARE(model->rowCount(), rows + 1);
    // The update kind shows that the row was inserted and the model not reset; the row count alone
    // would be the same either way. The newest entry is at row 0.
    QCOMPARE(model->lastUpdate(), FeedModel::Update::increment);
    QCOMPARE(model->at(0).author(), QStringLiteral("newbie"));
    kit.wire().sendMessage(kLive, "acc_new_fan", "newbie", "And a message");
    QTRY_COMPARE(model->rowCount(), rows + 2);
    QCOMPARE(model->lastUpdate(), FeedModel::Update::increment);
    // The same console view throughout.
    QCOMPARE(shown.content(), content.data());
    QCOMPARE(content->feed()->model()->items(), feedItems(*kit.live->console()->snapshot()));
}

void TestSessionScreen::endedWhileShownShowsTheSummary() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    Shown shown(kit, kLive, true);
    QVERIFY(waitForLiveLayout(*shown.screen));
    const int summaries = kit.h.requestCount("GET", "/api/v1/sessions/" + kLive + "/summary");
    // Sent straight through the content without the dialog, which has a test of its own.
    shown.content()->run(ConsoleCommand::session(SessionAction::end));
    QVERIFY(waitForFace(*shown.screen, Face::summary));
    // The store refreshes and lets the session go; the summary panel takes over.
    QVERIFY(waitForFace(*shown.screen, Face::summaryPanel));
    // The first summary is built from the console's last snapshot and needs no request. The panel
    // that takes over fetches its own, so the count has to rise above the earlier value.
    QTRY_VERIFY(kit.h.requestCount("GET", "/api/v1/sessions/" + kLive + "/summary") > summaries);
    QTRY_VERIFY(shown.screen->summaryView());
}

void TestSessionScreen::goingLiveAfterAnEndedSessionAsksForNoSummary() {
    ScreenTestKit kit{liveSessionStart()};
    kit.wireSession(kPaused)->insert("state", "ended");
    QVERIFY(kit.refresh());
    QTRY_COMPARE(kit.live->console()->status(), Status::live);
    Shown shown(kit, kDraft);
    QVERIFY(waitForFace(*shown.screen, Face::content));
    // The live session ends elsewhere; the store's console hears it, no list has yet.
    kit.wireSession(kLive)->insert("state", "ended");
    kit.wire().sessionChanged(kLive);
    QTRY_VERIFY(kit.live->console()->snapshot() &&
                kit.live->console()->snapshot()->session.state == SessionState::ended);
    // Every face the screen takes on the way to the live layout.
    QList<Face> faces;
    // The store's console still holds the other session's ended snapshot when the draft starts. A
    // screen that took it for its own would show a summary for a moment, too briefly for polling,
    // so the face is noted at each signal.
    const auto seen = [&] { faces << shown.screen->face(); };
    connect(kit.live.get(), &LiveStore::sessionsChanged, shown.screen, seen);
    connect(kit.live->console(), &ConsoleSocket::snapshotChanged, shown.screen, seen);
    connect(kit.live->console(), &LiveSocket::statusChanged, shown.screen, seen);
    shown.content()->startButton()->click();
    QTRY_COMPARE(shown.screen->console(), kit.live->console());
    QVERIFY(waitForLiveLayout(*shown.screen));
    QVERIFY(!faces.contains(Face::summary));
    // Two more traces of the same mistake, which would remain after the face had changed again: a
    // summary view that was built, or a summary request for the draft.
    QVERIFY(!shown.screen->summaryView());
    QCOMPARE(kit.h.requestCount("GET", "/api/v1/sessions/" + kDraft + "/summary"), 0);
}

// Provides main() with an application object, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestSessionScreen)
#include "tst_session_screen.moc"
