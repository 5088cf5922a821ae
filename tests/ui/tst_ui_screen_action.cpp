// The screen action: one run at a time, its failure shown (a cancellation
// silently), and its answer dropped when the screen or the session is gone.

#include "ClientHarness.h"
#include "ui/ErrorText.h"
#include "ui/ScreenAction.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vundel;
using namespace vundel::testing;
using namespace Qt::StringLiterals;

namespace {

// Drives a ScreenAction through a small widget whose coroutines wait on a Gate signal, so each
// test decides when the work ends. A test starts a save or autosave, changes something while it is
// in flight (a second start, a cleared session, a destroyed screen), opens the gate if the work
// still needs it, waits for the task and reads the shared Log. The gate remembers nothing: it must
// be opened after the task has started, or that task goes on waiting.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// The error travels as an exception_ptr so that one helper can end with any exception type; null
// means success with 7.
QCoro::Task<int> gated(Gate* gate, std::exception_ptr error) {
    co_await qCoro(gate, &Gate::opened);
    if (error)
        std::rethrow_exception(error);
    co_return 7;
}

// Ends when the gate opens, or with the cancellation when `token` is called off.
QCoro::Task<int> gatedOrCalledOff(Gate* gate, CancelToken token) {
    // Joins two signals into one, so a single co_await ends on whichever comes first. It lives in
    // the coroutine frame, and its connections go with it.
    Gate either;
    QObject::connect(gate, &Gate::opened, &either, &Gate::opened);
    QObject::connect(token.notifier(), &CancelState::cancelled, &either, &Gate::opened);
    co_await qCoro(&either, &Gate::opened);
    // After the wait both sources look alike; only the token tells a cancellation from an opened
    // gate.
    token.throwIfCancelled();
    co_return 7;
}

// What a run saw, kept apart from the screen so it can be read after the screen is gone.
struct Log {
    // Set once the action has granted a run; stays false when the start was refused.
    bool started = false;
    // Set only if the run still holds after the wait, so started without resumed means the answer
    // was dropped.
    bool resumed = false;
    std::optional<int> value;
    std::exception_ptr error;
};

class Screen : public QWidget {
public:
    Screen() { m_action.showErrorsIn(&m_error); }

    QCoro::Task<void> save(Gate* gate, std::exception_ptr error, APIClient* api,
                           std::shared_ptr<Log> log) {
        // Without a client the run is tied to no session; with one, clearing that client's session
        // drops the answer.
        ScreenAction::Run run = api ? m_action.start(api) : m_action.start();
        if (!run)
            co_return;
        log->started = true;
        // A failure doesn't throw out of attempt: the optional comes back empty and the exception
        // is kept in run.error().
        const std::optional<int> value = co_await run.attempt(gated(gate, error));
        if (!run)
            co_return;
        log->resumed = true;
        log->value = value;
        log->error = run.error();
    }

    QCoro::Task<void> autosave(Gate* gate, APIClient* api, std::shared_ptr<Log> log) {
        // Unlike start, this takes over from a run in flight instead of being refused.
        ScreenAction::Run run = m_action.restart(api);
        if (!run)
            co_return;
        log->started = true;
        // The work gets the run's own token, so calling the run off ends the wait with the gate
        // still closed.
        const std::optional<int> value = co_await run.attempt(gatedOrCalledOff(gate, run.token()));
        // The screen may have been destroyed during the wait, so the run is tested before anything
        // else is done.
        if (!run)
            co_return;
        log->resumed = true;
        log->value = value;
        log->error = run.error();
    }

    ErrorText m_error;
    ScreenAction m_action{m_life};
    ScreenLife m_life{this};
};

} // namespace

class TestScreenAction : public QObject {
    Q_OBJECT

private slots:
    void oneRunAtATime();
    void failureShows_data();
    void failureShows();
    void nextStartClearsTheError();
    void screenGoneDropsTheAnswer();
    void endedSessionDropsTheAnswer();
    void noClientNoRun();
    void restartReplacesTheRunInFlight();
    void callOffEndsTheRunQuietly();
    void restartedRunEndsWithTheScreen();
};

void TestScreenAction::oneRunAtATime() {
    Screen screen;
    Gate gate;
    QSignalSpy busy(&screen.m_action, &ScreenAction::busyChanged);
    auto first = std::make_shared<Log>();
    auto second = std::make_shared<Log>();
    auto running = start(screen.save(&gate, nullptr, nullptr, first));
    // The task runs up to its first suspension inside the call, so busy can be checked with no
    // event loop turn.
    QVERIFY(screen.m_action.isBusy());
    // This start is refused, so the coroutine returns at once and its task needs no waiting for.
    start(screen.save(&gate, nullptr, nullptr, second));
    QVERIFY(first->started);
    QVERIFY(!second->started);
    emit gate.opened();
    QVERIFY(waitFor(running));
    QCOMPARE(first->value, 7);
    QVERIFY(!screen.m_action.isBusy());
    // One change to busy and one back; the refused start adds none.
    QCOMPARE(busy.size(), 2);
    QVERIFY(!screen.m_error.hasError());
}

void TestScreenAction::failureShows_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("service") << 0 << u"That code didn’t work."_s;
    QTest::newRow("cancelled") << 1 << QString();
    QTest::newRow("other") << 2 << u"Something went wrong. Try again."_s;
}

void TestScreenAction::failureShows() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    std::exception_ptr error;
    // The service error carries the very text the row expects, so this row checks that the message
    // reaches the label unchanged.
    if (kind == 0)
        error = std::make_exception_ptr(APIError(400, u"invalid_code"_s, shown));
    else if (kind == 1)
        error = std::make_exception_ptr(Cancellation());
    else
        error = std::make_exception_ptr(std::runtime_error("disk"));
    Screen screen;
    Gate gate;
    auto log = std::make_shared<Log>();
    auto running = start(screen.save(&gate, error, nullptr, log));
    emit gate.opened();
    QVERIFY(waitFor(running));
    QVERIFY(log->resumed);
    QVERIFY(!log->value);
    // The run keeps every failure, a cancellation too, for the screen to act on.
    QVERIFY(log->error);
    if (kind == 2)
        QVERIFY(screen.m_error.hasError());
    else
        QCOMPARE(screen.m_error.message(), shown);
    QVERIFY(!screen.m_action.isBusy());
}

void TestScreenAction::nextStartClearsTheError() {
    Screen screen;
    Gate gate;
    auto failing =
        start(screen.save(&gate, std::make_exception_ptr(APIError(500, u"x"_s, u"Down."_s)),
                          nullptr, std::make_shared<Log>()));
    emit gate.opened();
    QVERIFY(waitFor(failing));
    QCOMPARE(screen.m_error.message(), u"Down."_s);
    // The gate is still closed here, so it is the start itself that clears the old message, not
    // the later success.
    auto again = start(screen.save(&gate, nullptr, nullptr, std::make_shared<Log>()));
    QVERIFY(!screen.m_error.hasError());
    emit gate.opened();
    QVERIFY(waitFor(again));
}

void TestScreenAction::screenGoneDropsTheAnswer() {
    auto screen = std::make_unique<Screen>();
    Gate gate;
    auto log = std::make_shared<Log>();
    auto running = start(screen->save(
        &gate, std::make_exception_ptr(APIError(500, u"x"_s, u"Down."_s)), nullptr, log));
    // Destroys the screen while save is suspended. The gate and the log live outside it, so the
    // task can still finish and be inspected.
    screen.reset();
    emit gate.opened();
    QVERIFY(waitFor(running));
    QVERIFY(log->started);
    QVERIFY(!log->resumed);
}

void TestScreenAction::endedSessionDropsTheAnswer() {
    ClientHarness h;
    h.signIn();
    Screen screen;
    Gate gate;
    auto log = std::make_shared<Log>();
    auto running = start(screen.save(
        &gate, std::make_exception_ptr(APIError(401, u"x"_s, u"Signed out."_s)), h.api.get(), log));
    // The session ends with the run in flight, so the 401 that follows belongs to a session
    // already gone and must not be shown.
    h.api->clearSession();
    emit gate.opened();
    QVERIFY(waitFor(running));
    QVERIFY(!log->resumed);
    QVERIFY(!screen.m_error.hasError());
    // Dropping the answer must still release the action, or the screen would stay busy.
    QVERIFY(!screen.m_action.isBusy());
}

void TestScreenAction::noClientNoRun() {
    Screen screen;
    // A null client pointer is not the same as calling start with no argument: here a client is
    // asked for and missing, so the run is refused.
    QPointer<APIClient> gone;
    ScreenAction::Run run = screen.m_action.start(gone);
    QVERIFY(!run);
    QVERIFY(!screen.m_action.isBusy());
}

void TestScreenAction::restartReplacesTheRunInFlight() {
    ClientHarness h;
    Screen screen;
    Gate gate;
    QSignalSpy busy(&screen.m_action, &ScreenAction::busyChanged);
    auto first = std::make_shared<Log>();
    auto second = std::make_shared<Log>();
    auto replaced = start(screen.autosave(&gate, h.api.get(), first));
    auto latest = start(screen.autosave(&gate, h.api.get(), second));
    QVERIFY(first->started);
    QVERIFY(second->started);
    // The first is called off at once and dropped: neither its cancellation
    // nor the end of busy is its to show.
    QVERIFY(waitFor(replaced));
    QVERIFY(!first->resumed);
    QVERIFY(screen.m_action.isBusy());
    QVERIFY(!screen.m_error.hasError());
    emit gate.opened();
    QVERIFY(waitFor(latest));
    QCOMPARE(second->value, 7);
    QVERIFY(!screen.m_action.isBusy());
    // Busy stays on across the replacement: on with the first run, off with the second, two
    // changes rather than four.
    QCOMPARE(busy.size(), 2);
}

void TestScreenAction::callOffEndsTheRunQuietly() {
    ClientHarness h;
    Screen screen;
    Gate gate;
    auto log = std::make_shared<Log>();
    auto running = start(screen.autosave(&gate, h.api.get(), log));
    screen.m_action.callOff();
    QVERIFY(waitFor(running));
    // Still the latest run: it resumes, with the cancellation, shown nowhere.
    QVERIFY(log->resumed);
    QVERIFY(!log->value);
    QVERIFY(isCancellation(log->error));
    QVERIFY(!screen.m_error.hasError());
    QVERIFY(!screen.m_action.isBusy());
}

void TestScreenAction::restartedRunEndsWithTheScreen() {
    ClientHarness h;
    auto screen = std::make_unique<Screen>();
    Gate gate;
    auto log = std::make_shared<Log>();
    auto running = start(screen->autosave(&gate, h.api.get(), log));
    // The gate is never opened in this test: losing the screen must itself cancel the token and
    // end the wait.
    screen.reset();
    QVERIFY(waitFor(running));
    QVERIFY(log->started);
    QVERIFY(!log->resumed);
}

// Screen is a QWidget, so a full QApplication is needed rather than the guiless main.
QTEST_MAIN(TestScreenAction)
#include "tst_ui_screen_action.moc"
