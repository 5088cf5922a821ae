// The tray: its icon and tooltip, and the panel's three sections, against the
// stand-in's console and earnings feed.

#include "AppFixture.h"
#include "LiveFeeds.h"
#include "RefusingGate.h"
#include "SteppedClock.h"
#include "app/Tray.h"
#include "app/TrayPanel.h"
#include "appstate/Preferences.h"
#include "model/TextFormatting.h"
#include "screens/session/LiveTitle.h"
#include "ui/FittedText.h"
#include "ui/NumberRoll.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Section = TrayPanel::Section;
using Kind = Tray::Label::Kind;

namespace {

const QString kLive = QString::fromLatin1(Fixture::liveSession);

// Runs one reload through a throwaway AuthModel so that the shared cache holds the account when
// the app starts. Call it between AppFixture f(false) and f.build(). A failing QVERIFY here
// returns from this helper alone: the failure is recorded, but the calling test goes on.
void cacheReadyAccount(AppFixture& f) {
    f.h.signIn();
    AuthModel warmUp(f.h.api.get(), &f.h.cache);
    QVERIFY(await(warmUp.reload()).ok());
}

// Everything derives from n, so a test can tell the order from the names: tip(3) is tip_3 from
// fan3 with 300 minor units. No message is set, which is why the rows made from these tips show
// the bare username.
ConsoleTip tip(int n) {
    ConsoleTip t;
    t.id = QString("tip_%1").arg(n);
    t.senderAccountId = QString("acc_%1").arg(n);
    t.username = QString("fan%1").arg(n);
    t.amountMinor = 100 * n;
    return t;
}

// Pictures are for people to look at: the result of save() is not checked, so a failed write does
// not fail a test. A later shot with the same name replaces the earlier one.
void saveShot(QWidget& w, const QString& name) {
    const QString dir = QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(dir);
    QApplication::sendPostedEvents(); // the layout requests, before the picture
    w.grab().save(dir + "/" + name + ".png");
}

// The height a page's own content asks for at its width.
int ownHeight(QWidget* page) {
    // Wrapped text needs more height the narrower it gets, so a page that depends on its width is
    // asked at its present width. The answer only means something once the layout has set that
    // width.
    return page->hasHeightForWidth() ? page->heightForWidth(page->width())
                                     : page->sizeHint().height();
}

// Counts the children a widget gains: rows made anew.
struct ChildCount : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            ++added;
        // Returning false lets the event go on to the widget, so counting does not change what the
        // panel does.
        return false;
    }
    int added = 0;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. In each test the Tray is declared after the fixture and any Preferences
// it is given, so it is destroyed before them.
class TestTray : public QObject {
    Q_OBJECT

private slots:
    void balanceTexts() {
        Earnings e;
        e.availableMinor = 184600;
        // Hiding wins over a known amount, and the number of dots does not depend on the amount.
        // An unknown balance is a dash, so it can't be mistaken for a balance of zero.
        QCOMPARE(TrayPanel::balanceText(true, e),
                 QString::fromUtf8("\u2022\u2022\u2022\u2022\u2022\u2022 RWF"));
        QCOMPARE(TrayPanel::balanceText(false, std::nullopt), QString::fromUtf8("\u2014"));
        QCOMPARE(TrayPanel::balanceText(false, e), formatRWF(184600));
    }

    // A count of -1 stands for no snapshot at all, which must still read "0 gifts". The singular
    // and plural, and the part after the dot that needs a start time, have rows of their own.
    void summaryLines_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("line");
        QTest::newRow("none, no start") << -1 << false << "0 gifts";
        QTest::newRow("one") << 1 << false << "1 gift";
        QTest::newRow("two, started")
            << 2 << true << QString::fromUtf8("2 gifts \u00B7 ") + "1 h 5 min";
    }
    void summaryLines() {
        QFETCH(int, count);
        QFETCH(bool, started);
        QFETCH(QString, line);
        // The time is passed in, so the duration does not depend on when the test runs. 3900
        // seconds before 21:05 is 20:00, which gives the expected "1 h 5 min".
        const QDateTime now(QDate(2026, 5, 1), QTime(21, 5), Qt::UTC);
        Session session;
        if (started)
            session.startedAt = now.addSecs(-3900);
        std::optional<Snapshot> snapshot;
        // A negative count leaves the optional empty; a count of 0 would instead make a snapshot
        // holding no gifts, which is a different input.
        if (count >= 0) {
            snapshot = Snapshot{};
            snapshot->totals.count = count;
        }
        QCOMPARE(TrayPanel::summaryLine(snapshot, session, now), line);
    }

    void recentTipsAreTheLastFourReversed() {
        QList<ConsoleTip> tips;
        for (int i = 1; i <= 6; ++i)
            tips << tip(i);
        QStringList ids;
        for (const ConsoleTip& t : TrayPanel::recentTips(tips))
            ids << t.id;
        // New gifts are at the end of the list, so the newest comes first here and tip_1 and tip_2
        // drop out. A list shorter than four comes back whole, as the next line checks with three.
        QCOMPARE(ids, QStringList({"tip_6", "tip_5", "tip_4", "tip_3"}));
        QCOMPARE(TrayPanel::recentTips(tips.mid(0, 3)).size(), 3);
    }

    void signedOut() {
        AppFixture f;
        int opens = 0;
        // The callback is what the panel runs to bring up the app; the tests count its calls. The
        // null second argument means this tray has no preferences to follow.
        Tray tray(f.context, nullptr, [&] { ++opens; });
        QCOMPARE(tray.label(), Tray::Label{});
        TrayPanel* panel = tray.panel();
        QCOMPARE(panel->section(), Section::signedOut);
        QCOMPARE(panel->width(), TrayPanel::kWidth);
        panel->openButton()->click();
        QCOMPARE(opens, 1);
        QCOMPARE(panel->quitButton()->shortcut(), QKeySequence("Ctrl+Q"));
        panel->show();
        saveShot(*panel, "tray-signed-out");
    }

    void readyWithoutASession() {
        QTemporaryDir dir;
        AppFixture f(false);
        cacheReadyAccount(f);
        // Paused sessions are ended as well as live ones, because a paused session still counts as
        // the live session and would keep the live section up.
        for (QJsonObject& s : f.h.server.state().sessions) {
            const QString state = s.value("state").toString();
            if (state == "live" || state == "paused")
                s.insert("state", "ended");
        }
        f.build();
        Preferences preferences(dir.filePath("settings.ini"));
        int opens = 0;
        Tray tray(f.context, &preferences, [&] { ++opens; });
        QVERIFY(await(f.live->refresh()).ok());
        QCOMPARE(tray.label(), Tray::Label{});
        TrayPanel* panel = tray.panel();
        QCOMPARE(panel->section(), Section::noSession);
        const qint64 available = f.h.server.state().earnings.value("available_minor").toInteger();
        QCOMPARE(panel->balanceShown(), formatRWF(available));
        panel->show();
        saveShot(*panel, "tray-no-session");

        // The shared preference hides it here too, at once.
        preferences.setHideBalance(true);
        // There is no waiting between the setter and this compare, so the change has to reach the
        // open panel within the call itself.
        QCOMPARE(panel->balanceShown(),
                 QString::fromUtf8("\u2022\u2022\u2022\u2022\u2022\u2022 RWF"));
        // A second object on the same file reads the value back, which shows that the setting is
        // not held by the first object alone.
        Preferences reread(dir.filePath("settings.ini"));
        QVERIFY(reread.hideBalance());

        // The button can be absent, as it is for an account that may not go live, so the pointer
        // is checked before the click.
        QVERIFY(panel->goLiveButton());
        panel->goLiveButton()->click();
        QCOMPARE(opens, 1);
        QVERIFY(f.router->showNewSession());
    }

    void liveSessionCardAndPause() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        int opens = 0;
        Tray tray(f.context, nullptr, [&] { ++opens; });
        TrayPanel* panel = tray.panel();
        panel->show();
        QVERIFY(await(f.live->refresh()).ok());
        QCOMPARE(panel->section(), Section::live);
        // The refresh only finds the session. The first snapshot comes over the socket some time
        // later, so it has to be waited for before anything is read from it.
        QTRY_VERIFY(f.live->console()->snapshot().has_value());
        const Snapshot& snapshot = *f.live->console()->snapshot();
        QCOMPARE(tray.label().kind, Kind::record);
        QCOMPARE(tray.label().text, formatRWF(snapshot.totals.netMinor));
        QVERIFY(tray.toolTip().contains(formatRWF(snapshot.totals.netMinor)));
        QCOMPARE(panel->liveAmountText(), formatRWF(snapshot.totals.netMinor));
        QVERIFY(panel->summaryText().startsWith(QString::number(snapshot.totals.count) + " gift"));
        // The card shows at most four gifts: a snapshot with two gives two rows, one with nine
        // gives four.
        QCOMPARE(panel->giftRows().size(), std::min<qsizetype>(4, snapshot.tips.size()));
        QTRY_VERIFY(panel->pauseButton()->isEnabled());
        QCOMPARE(panel->pauseButton()->text(), "Pause");
        saveShot(*panel, "tray-live");
        {
            // The palette belongs to the whole application, so it is put back for the tests that
            // follow. Nothing between the two calls can return early. The second panel is made
            // after the switch, so it is built with the dark colours.
            const QPalette before = QApplication::palette();
            QApplication::setPalette(Theme::standardPalette(true));
            TrayPanel dark(f.context, nullptr, [] {});
            dark.show();
            saveShot(dark, "tray-live-dark");
            QApplication::setPalette(before);
        }

        // A new gift: on top of the card, counted in the tooltip while the app is away.
        f.desktop.active = false;
        f.h.server.feeds().sendTip(kLive, "acc_fan_new", "newfan", 2000, "Bravo");
        QTRY_VERIFY(panel->giftRows().value(0) == "newfan: Bravo");
        QTRY_VERIFY(tray.toolTip().contains("1 new gift"));

        // Pause: sent, acknowledged, and the reloaded list turns the card to paused.
        panel->pauseButton()->click();
        // Checked straight after the click, before the event loop can deliver the reply. The
        // disabled button keeps a second click from sending the request twice.
        QVERIFY(panel->isBusy());
        QVERIFY(!panel->pauseButton()->isEnabled());
        QTRY_VERIFY(!panel->isBusy());
        QVERIFY(panel->errorShown().isEmpty());
        // The end of the busy state marks the acknowledgement; the session's new state comes with
        // the reloaded list and may arrive later, hence the separate wait. Once that state is
        // seen, the tray's mark must already match it.
        QTRY_COMPARE(f.live->liveSession()->state, SessionState::paused);
        QCOMPARE(tray.label().kind, Kind::pause);
        QTRY_COMPARE(panel->pauseButton()->text(), "Open again");

        panel->openConsoleButton()->click();
        QCOMPARE(opens, 1);
        QVERIFY(f.router->section() == Router::Section::live());
        QCOMPARE(f.router->liveSessionId(), kLive);
    }

    // Each section is as tall as its own content, whatever was shown before it.
    void sectionsTakeTheirOwnHeight() {
        {
            AppFixture f;
            Tray tray(f.context, nullptr, [] {});
            TrayPanel* panel = tray.panel();
            panel->show();
            QCOMPARE(panel->section(), Section::signedOut);
            QWidget* page = panel->currentPage();
            QVERIFY(page);
            // The label is found by its exact text, so changing that wording in the panel means
            // changing it here. It is the one whose height depends on wrapping.
            QLabel* hint = nullptr;
            for (QLabel* l : page->findChildren<QLabel*>()) {
                if (l->text() == "Sign in to follow your gifts here.")
                    hint = l;
            }
            QVERIFY(hint);
            QTRY_COMPARE(hint->height(), hint->heightForWidth(hint->width()));
            QCOMPARE(page->height(), ownHeight(page));
            const QPalette before = QApplication::palette();
            QApplication::setPalette(Theme::standardPalette(true));
            saveShot(*panel, "tray-signed-out-dark");
            QApplication::setPalette(before);
        }
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        Tray tray(f.context, nullptr, [] {});
        TrayPanel* panel = tray.panel();
        panel->show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(f.live->console()->snapshot().has_value());
        QTRY_VERIFY(panel->giftRows().size() >= 3);
        // The live height is taken only after at least three gift rows are in and the window has
        // settled at its size hint. Taken earlier it could be too small for the comparison at the
        // end to prove that the panel shrank.
        QTRY_VERIFY(panel->height() == panel->sizeHint().height());
        const int liveHeight = panel->height();
        // The session ends: the balance comes with a page of its own height.
        for (QJsonObject& s : f.h.server.state().sessions) {
            const QString state = s.value("state").toString();
            if (state == "live" || state == "paused")
                s.insert("state", "ended");
        }
        QVERIFY(await(f.live->refresh()).ok());
        QCOMPARE(panel->section(), Section::noSession);
        QWidget* page = panel->currentPage();
        QLabel* caption = nullptr;
        for (QLabel* l : page->findChildren<QLabel*>()) {
            if (l->text() == "Balance")
                caption = l;
        }
        auto* amount = page->findChild<FittedText*>("balanceAmount");
        QVERIFY(caption && amount && amount->hasTabularFigures());
        QTRY_COMPARE(page->height(), ownHeight(page));
        QCOMPARE(caption->height(), caption->sizeHint().height());
        QCOMPARE(amount->height(), amount->sizeHint().height());
        // QRect::bottom() is the last row inside the rectangle, so one more is subtracted to get
        // the gap. A caption on rows 0 to 19 and an amount starting at 22 give 22 - 19 - 1 = 2.
        QCOMPARE(amount->geometry().top() - caption->geometry().bottom() - 1, 2);
        QTRY_VERIFY(panel->height() < liveHeight);
        QVERIFY(panel->giftRows().isEmpty());
        const QPalette before = QApplication::palette();
        QApplication::setPalette(Theme::standardPalette(true));
        saveShot(*panel, "tray-no-session-dark");
        QApplication::setPalette(before);
    }

    // The live amount counts to each new total, as the floating panel's does.
    void liveAmountCounts() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        Tray tray(f.context, nullptr, [] {});
        TrayPanel* panel = tray.panel();
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(f.live->console()->snapshot().has_value());
        auto* amount = panel->findChild<FittedText*>("liveAmount");
        QVERIFY(amount && amount->hasTabularFigures());
        QVERIFY(amount);
        const qint64 before = f.live->console()->snapshot()->totals.netMinor;
        // The console's first total shows at once, not counted up from nothing.
        QCOMPARE(amount->text(), formatRWF(before));
        // The spy is attached before the gift is sent, so that it catches the first step of the
        // count.
        QSignalSpy counted(panel->liveAmountRoll(), &NumberRoll::shownChanged);
        f.h.server.feeds().sendTip(kLive, "acc_fan_new", "newfan", 20000, "Bravo");
        QTRY_VERIFY(f.live->console()->snapshot()->totals.netMinor != before);
        const qint64 after = f.live->console()->snapshot()->totals.netMinor;
        // liveAmountText() gives the new total at once, while the label's own text lags behind
        // until the roll ends. Both are checked here, while the roll is still running.
        QCOMPARE(panel->liveAmountText(), formatRWF(after));
        QVERIFY(panel->liveAmountRoll()->isRolling());
        QVERIFY(amount->text() != formatRWF(after));
        QTRY_COMPARE(amount->text(), formatRWF(after));
        // It passed through values between the two.
        QVERIFY(counted.size() >= 2);
        // The first value reported lies strictly between the two totals, so the amount neither
        // restarts from zero nor jumps straight to the end.
        QVERIFY(counted.first().first().toLongLong() > before);
        QVERIFY(counted.first().first().toLongLong() < after);
    }

    void pauseWhileNotLiveIsDisabled() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        Tray tray(f.context, nullptr, [] {});
        TrayPanel* panel = tray.panel();
        QVERIFY(await(f.live->refresh()).ok());
        QCOMPARE(panel->section(), Section::live);
        QTRY_COMPARE(f.live->console()->status(), LiveSocket::Status::live);
        QVERIFY(panel->pauseButton()->isEnabled());
        f.h.server.feeds().dropConnections();
        // The drop is noticed through the event loop, but the button must already be off when the
        // status has changed. The console then connects again by itself, and the button comes back
        // with it.
        QTRY_VERIFY(f.live->console()->status() != LiveSocket::Status::live);
        QVERIFY(!panel->pauseButton()->isEnabled());
        QTRY_COMPARE(f.live->console()->status(), LiveSocket::Status::live);
        QVERIFY(panel->pauseButton()->isEnabled());
    }

    // Dropped, and the console's next two openings refused by a proxy that keeps the
    // connection: within seconds the console is live again and "Pause" with it.
    void pauseIsBackAfterRefusedOpenings() {
        AppFixture f(false);
        cacheReadyAccount(f);
        // The app's traffic is routed through the gate before the app is built, so its console
        // connection can be refused and counted there.
        RefusingGate gate(f.h.server.port());
        f.h.routeThrough(gate.baseUrl());
        f.build();
        Tray tray(f.context, nullptr, [] {});
        TrayPanel* panel = tray.panel();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_COMPARE(f.live->console()->status(), LiveSocket::Status::live);
        QVERIFY(panel->pauseButton()->isEnabled());

        const QByteArray console = "/ws/console/";
        // Only openings under the console's path are refused, so other requests still get through.
        // The first two attempts after the drop fail and the third succeeds.
        gate.refuseNext(2, "HTTP/1.1 503 Service Unavailable", console);
        const int before = gate.openings(console);
        // From here on the waits before reconnecting pass when the test steps the clock, not in
        // real time. It is created once the console is live, so the first connection runs
        // normally.
        SteppedClock clock;
        QSignalSpy waits(f.live->console(), &LiveSocket::reconnectScheduled);
        f.h.server.feeds().dropConnections();
        qint64 sinceDrop = 0;
        // Each round waits for a reconnect to be scheduled, steps the clock by exactly that delay
        // and waits for the gate to see the attempt. Rounds 1 and 2 end in a refusal, which
        // schedules the next wait; round 3 gets through.
        for (int opening = 1; opening <= 3; ++opening) {
            QTRY_COMPARE(waits.size(), opening);
            QVERIFY(!panel->pauseButton()->isEnabled());
            const qint64 delay = waits.last()[0].toLongLong();
            clock.advance(delay);
            sinceDrop += delay;
            QTRY_COMPARE(gate.openings(console), before + opening);
        }
        // This adds up the scheduled delays, not the time the test took, so a slow machine can't
        // make it fail.
        QVERIFY(sinceDrop <= 10000);
        QTRY_COMPARE(f.live->console()->status(), LiveSocket::Status::live);
        QTRY_VERIFY(panel->pauseButton()->isEnabled());
        QCOMPARE(gate.refused(), 2);
    }

    // The rows are activity rows of gift items: "+" and the net amount, not what fans paid.
    void giftRowsShowTheNetAmount() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        Tray tray(f.context, nullptr, [] {});
        TrayPanel* panel = tray.panel();
        panel->show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(f.live->console()->snapshot().has_value());
        f.h.server.feeds().sendTip(kLive, "acc_fan_new", "newfan", 2000, "Bravo");
        QTRY_VERIFY(panel->giftRows().value(0) == "newfan: Bravo");
        const Snapshot& s = *f.live->console()->snapshot();
        QStringList expected;
        // The expected amounts go through recentTips() too, so they have the same order and the
        // same limit of four as the rows.
        for (const ConsoleTip& t : TrayPanel::recentTips(s.tips))
            expected << "+" + formatRWF(t.netMinor);
        QCOMPARE(panel->giftAmounts(), expected);
        // Guards the test itself: if net and paid amounts were equal, the compare above would pass
        // whichever of them the rows showed.
        QVERIFY(s.tips.last().netMinor != s.tips.last().amountMinor);
    }

    // Hidden, the panel builds nothing and refreshes nothing per frame; opened, it is current.
    void hiddenPanelDoesNoWork() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        Tray tray(f.context, nullptr, [] {});
        // The panel is not made until panel() first asks for it, so a tray that is never opened
        // has none.
        QVERIFY(!tray.hasPanel());
        TrayPanel* panel = tray.panel();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(f.live->console()->snapshot().has_value());
        ChildCount children;
        panel->installEventFilter(&children);
        // The baseline is taken after the first snapshot has arrived, so only the three gifts sent
        // below could raise it.
        const int refreshes = panel->refreshCount();
        QSignalSpy frames(f.live->console(), &ConsoleSocket::snapshotChanged);
        for (int i = 0; i < 3; ++i)
            f.h.server.feeds().sendTip(kLive, "acc_fan_h", "hidden", 1000 + i, {});
        QTRY_VERIFY(frames.size() >= 3);
        // Delivers events that are still queued, so work put off by the frames would show up
        // before the counts are compared.
        QApplication::sendPostedEvents();
        QCOMPARE(children.added, 0);
        QCOMPARE(panel->refreshCount(), refreshes);

        tray.showPanel();
        QVERIFY(panel->isVisible());
        const Snapshot& s = *f.live->console()->snapshot();
        // Nothing is awaited after showPanel(), so opening has to bring the panel up to date by
        // itself. These gifts carry no message, so the row is the username without a colon.
        QCOMPARE(panel->liveAmountText(), formatRWF(s.totals.netMinor));
        QCOMPARE(panel->giftRows().value(0), "hidden");
        QCOMPARE(panel->giftAmounts().value(0), "+" + formatRWF(s.tips.last().netMinor));
        // Shown, a frame changes the rows it has; it makes none.
        f.h.server.feeds().sendTip(kLive, "acc_fan_s", "shown", 500, {});
        QTRY_COMPARE(panel->giftRows().value(0), "shown");
        QCOMPARE(children.added, 0);
        QCOMPARE(panel->liveTitle()->isLive(), true);
        QCOMPARE(panel->liveTitle()->title(), f.live->liveSession()->title);
    }

    // A popup: no title bar, hidden when it loses the focus; the click on the icon that took
    // the focus does not open it again, and a double click is its first click alone.
    void panelIsAPopup() {
        AppFixture f;
        Tray tray(f.context, nullptr, [] {});
        TrayPanel* panel = tray.panel();
        QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);
        tray.activate(QSystemTrayIcon::Trigger);
        QVERIFY(panel->isVisible());
        tray.activate(QSystemTrayIcon::DoubleClick);
        QVERIFY(panel->isVisible());
        panel->activateWindow();
        QTRY_VERIFY(panel->isActiveWindow());
        // The click that took the focus counts against the clock, not the machine's speed.
        SteppedClock clock;
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!panel->isVisible());
        // Stands for the click that moved the focus away: the panel has just hidden itself, and
        // this trigger must not bring it back.
        tray.activate(QSystemTrayIcon::Trigger);
        QVERIFY(!panel->isVisible());
        // Steps one millisecond past the longer of the two intervals: with a double-click interval
        // of 400 it advances 401, with 200 it advances 301. After that a click counts as new and
        // opens the panel, and the next one closes it.
        clock.advance(std::max(QApplication::doubleClickInterval(), 300) + 1);
        tray.activate(QSystemTrayIcon::Trigger);
        QVERIFY(panel->isVisible());
        tray.activate(QSystemTrayIcon::Trigger);
        QVERIFY(!panel->isVisible());
    }

    void panelPlaces_data() {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("at");
        // A 330 x 400 panel, a 24 x 24 icon, the screen's free area from y 24 to 1079.
        QTest::newRow("top bar, centred under the middle")
            << QRect(1000, 0, 24, 24) << QPoint(1012 - 165, 24 + 4);
        QTest::newRow("at the right edge, kept on screen")
            << QRect(1890, 0, 24, 24) << QPoint(1920 - 330, 28);
        QTest::newRow("bottom panel, above the icon")
            << QRect(1000, 1056, 24, 24) << QPoint(847, 1056 - 4 - 400);
    }
    void panelPlaces() {
        QFETCH(QRect, icon);
        QFETCH(QPoint, at);
        const QRect area(0, 24, 1920, 1056);
        QCOMPARE(Tray::panelPosition(icon, QSize(330, 400), area), at);
    }

    // Seen on light and dark panels: the marks are not one dark ink, the record mark is red.
    void iconsStandOutOnAnyPanel() {
        // True only if one mark has both very light and very dark pixels, so part of it shows on
        // either background. Pixels less than about half opaque are skipped, as they take on the
        // colour behind them.
        const auto lightAndDark = [](const QImage& image) {
            bool light = false, dark = false;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() < 128)
                        continue;
                    light = light || c.lightness() > 200;
                    dark = dark || c.lightness() < 60;
                }
            return light && dark;
        };
        for (const Kind kind : {Kind::brand, Kind::pause}) {
            const QImage image = Tray::iconFor(kind).pixmap(22, 22).toImage();
            QVERIFY(lightAndDark(image));
        }
        const QImage record = Tray::iconFor(Kind::record).pixmap(22, 22).toImage();
        int reds = 0;
        for (int y = 0; y < record.height(); ++y)
            for (int x = 0; x < record.width(); ++x) {
                const QColor c = record.pixelColor(x, y);
                // Counts nearly opaque pixels with strong red and little green. More than 40 are
                // needed, so a few stray edge pixels don't pass for a red mark.
                reds += c.alpha() > 200 && c.red() > 180 && c.green() < 90 ? 1 : 0;
            }
        QVERIFY(reds > 40);

        // The three marks on a light and a dark panel, to look at.
        QImage strip(3 * 30 + 6, 2 * 30, QImage::Format_ARGB32);
        QPainter p(&strip);
        p.fillRect(QRect(0, 0, strip.width(), 30), QColor(0xee, 0xee, 0xee));
        p.fillRect(QRect(0, 30, strip.width(), 30), QColor(0x24, 0x24, 0x24));
        int x = 4;
        for (const Kind kind : {Kind::brand, Kind::record, Kind::pause}) {
            for (const int y : {4, 34})
                p.drawPixmap(x, y, Tray::iconFor(kind).pixmap(22, 22));
            x += 30;
        }
        p.end();
        const QString dir = QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots";
        QDir().mkpath(dir);
        strip.scaled(strip.size() * 4).save(dir + "/tray-icons.png");
    }

    void accountThatMayNotGoLive() {
        AppFixture f(false);
        // Changed before the account is cached; otherwise the app would start from a cached
        // account that still has the permission.
        f.h.server.state().performer->insert("can_go_live", false);
        cacheReadyAccount(f);
        for (QJsonObject& s : f.h.server.state().sessions) {
            const QString state = s.value("state").toString();
            if (state == "live" || state == "paused")
                s.insert("state", "ended");
        }
        f.build();
        Tray tray(f.context, nullptr, [] {});
        TrayPanel* panel = tray.panel();
        QVERIFY(await(f.live->refresh()).ok());
        QCOMPARE(panel->section(), Section::noSession);
        QVERIFY(!panel->goLiveButton());
        QList<ConsoleTip> gifts;
        for (int i = 1; i <= 6; ++i)
            gifts << tip(i);
        f.live->earnings()->setGifts(gifts);
        // The earnings gifts are taken from the front of the list in the order given, so six gifts
        // show fan1 to fan4. The live card instead takes the end of its list and reverses it.
        QCOMPARE(panel->giftRows(), QStringList({"fan1", "fan2", "fan3", "fan4"}));
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
