// The floating "Requests" panel: what it shows of a snapshot, and when it opens
// and closes by itself, against the stand-in's console.

#include "AppFixture.h"
#include "Barriers.h"
#include "FakeWindowManager.h"
#include "LiveFeeds.h"
#include "app/AccountScreens.h"
#include "app/FloatingWindow.h"
#include "app/FocusThread.h"
#include "app/RootView.h"
#include "model/TextFormatting.h"
#include "screens/session/LiveTitle.h"
#include "ui/FittedText.h"
#include "ui/IdListModel.h"
#include "ui/PaintedRowList.h"
#include "ui/Theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Item = FocusThread::Item;
using TopFan = FocusThread::TopFan;

namespace {

const QDateTime kAt(QDate(2026, 5, 1), QTime(20, 0), Qt::UTC);

ConsoleTip tip(const QString& id, const QString& sender, const QString& name, qint64 amount,
               int second, std::optional<QString> message = std::nullopt) {
    ConsoleTip t;
    t.id = id;
    t.senderAccountId = sender;
    t.username = name;
    t.amountMinor = amount;
    // Multiplies before it divides, in whole minor units: 1000 gives 900, while 9 / 10 taken first
    // would give 0.
    t.netMinor = amount * 9 / 10;
    t.currency = "RWF";
    t.message = std::move(message);
    t.confirmedAt = kAt.addSecs(second);
    return t;
}

// The gift flag marks a message that repeats the text of a gift; the thread leaves such a message
// out, because the gift's own row carries the text.
Message message(const QString& id, const QString& name, const QString& body, int second,
                bool gift = false) {
    Message m;
    m.id = id;
    m.username = name;
    m.body = body;
    m.gift = gift;
    m.createdAt = kAt.addSecs(second);
    return m;
}

void cacheReadyAccount(AppFixture& f) {
    f.h.signIn();
    AuthModel warmUp(f.h.api.get(), &f.h.cache);
    QVERIFY(await(warmUp.reload()).ok());
}

// State edits, pushed frames and expected ids name this one session, so they reach the console
// that the views follow.
const QString kLive = QString::fromLatin1(Fixture::liveSession);

// Reads the order the list really holds. A model of another type gives an empty list instead of a
// crash, and the comparison with snapshotIds then fails if the snapshot has rows.
QStringList rowIds(const QAbstractItemModel* model) {
    QStringList ids;
    const auto* thread = dynamic_cast<const IdListModel<Item>*>(model);
    for (int row = 0; thread && row < model->rowCount(); ++row)
        ids << thread->at(row).id;
    return ids;
}

// The expected order, computed from the complete snapshot and independent of the frames that led
// to it.
QStringList snapshotIds(const Snapshot& s) {
    QStringList ids;
    for (const Item& i : FocusThread::items(s))
        ids << i.id;
    return ids;
}

// Builds the same text as fanRows(): rank from 1, name, formatted total. Name and total go into a
// single arg call, so a "%3" inside a name is not taken for a place marker.
QStringList fanLines(const Snapshot& s) {
    QStringList out;
    const QList<TopFan> fans = FocusThread::topFans(s.tips);
    for (qsizetype i = 0; i < fans.size(); ++i)
        out << QStringLiteral("%1 %2 %3")
                   .arg(i + 1)
                   .arg(fans[i].name, formatRWF(fans[i].totalMinor));
    return out;
}

// The count serves twice, as the number of gifts in the totals and as the cursor's offset: 50
// gives cursor 100050. The sums stay 0, so a test that uses these frames can compare rows and fans
// but not the total.
QJsonObject tipFrame(const QString& id, const QString& sender, qint64 amount, const QString& at,
                     qint64 count) {
    const QJsonObject tip{{"id", id},
                          {"session_id", kLive},
                          {"sender_account_id", sender},
                          {"username", sender + "_name"},
                          {"amount_minor", amount},
                          {"fee_minor", 0},
                          {"net_minor", amount},
                          {"currency", "RWF"},
                          {"message", QJsonValue::Null},
                          {"confirmed_at", at}};
    return {{"type", "tip"},
            {"cursor", 100000 + count},
            {"tip", tip},
            {"totals", QJsonObject{{"count", count},
                                   {"gross_minor", 0},
                                   {"fee_minor", 0},
                                   {"net_minor", 0},
                                   {"currency", "RWF"}}}};
}

// Shares the cursor base of tipFrame, so a caller that mixes both kinds chooses the numbers of the
// two together to keep the cursors rising.
QJsonObject messageFrame(const QString& id, const QString& body, const QString& at, int cursor) {
    const QJsonObject message{{"id", id},
                              {"session_id", kLive},
                              {"sender_account_id", "acc_talk"},
                              {"username", "talker"},
                              {"body", body},
                              {"kind", "message"},
                              {"gift", false},
                              {"created_at", at}};
    return {{"type", "message"}, {"cursor", 100000 + cursor}, {"message", message}};
}

// Counts what a model tells its views.
struct ModelTraffic {
    // Moves, resets and layout changes count as well as inserted, removed and changed rows, so a
    // rebuild of the list cannot pass for silence.
    explicit ModelTraffic(QAbstractItemModel* model) {
        const auto counted = [this] { ++count; };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, counted);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, counted);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model, counted);
        QObject::connect(model, &QAbstractItemModel::dataChanged, model, counted);
        QObject::connect(model, &QAbstractItemModel::modelReset, model, counted);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, model, counted);
    }
    int count = 0;
};

} // namespace

class TestFloatingPanel : public QObject {
    Q_OBJECT

private slots:
    void threadItems() {
        Snapshot s;
        s.tips = {tip("1", "a", "ana", 1000, 10, QString("Murakoze")),
                  tip("2", "b", "eric", 500, 30)};
        // The gift's own message, a plain one at the gift's time, and a later one.
        s.messages = {message("9", "ana", "Murakoze", 10, true), message("5", "jo", "Hello", 30),
                      message("6", "kim", "", 40)};
        // By time this gives m6 at 40 s, t2 and m5 at 30 s and t1 at 10 s. Message 9 is flagged as
        // a gift and makes no row. The prefixes t and m keep a gift and a message with the same id
        // apart.
        const QList<Item> items = FocusThread::items(s);
        QStringList ids;
        for (const Item& i : items)
            ids << i.id;
        // Newest first; at equal times the gift before the message; the gift's text once.
        QCOMPARE(ids, QStringList({"m6", "t2", "m5", "t1"}));
        QCOMPARE(items[3].text, std::optional<QString>("Murakoze"));
        QCOMPARE(items[3].amountMinor, std::optional<qint64>(1000));
        // A plain message has no amount at all, which is different from an amount of 0.
        QVERIFY(!items[2].amountMinor);
    }

    void topFans() {
        // One sender renamed between gifts keeps the first name and the sum.
        QList<ConsoleTip> tips{tip("1", "a", "ana", 1000, 1), tip("2", "a", "ana.m", 500, 2),
                               tip("3", "a", "anita", 250, 3)};
        // Gifts are summed by sender account, not by name: 1000 + 500 + 250 = 1750 under "ana".
        QCOMPARE(FocusThread::topFans(tips), QList<TopFan>({{"ana", 1750}}));

        // Seven senders: the five largest, equal totals in the order of their first gifts.
        tips = {tip("1", "a", "a", 100, 1), tip("2", "b", "b", 700, 2), tip("3", "c", "c", 300, 3),
                tip("4", "d", "d", 300, 4), tip("5", "e", "e", 50, 5),  tip("6", "f", "f", 900, 6),
                tip("7", "g", "g", 300, 7)};
        // The senders with 100 and 50 fall off the end. c, d and g tie at 300 and keep the order
        // in which they first gave, so the sort has to preserve that order among equals.
        QCOMPARE(FocusThread::topFans(tips),
                 QList<TopFan>({{"f", 900}, {"b", 700}, {"c", 300}, {"d", 300}, {"g", 300}}));
        QVERIFY(FocusThread::topFans({}).isEmpty());
    }

    void goalAndReactionLines() {
        Snapshot s;
        QVERIFY(!FocusThread::goalText(s));
        // A goal of 0 counts as no goal, like one that is not set. The line appears with a goal of
        // 20 and takes its 12 from the totals' count, not from the list of tips, which is empty
        // here.
        s.session.tipGoal = 0;
        QVERIFY(!FocusThread::goalText(s));
        s.session.tipGoal = 20;
        s.totals.count = 12;
        QCOMPARE(*FocusThread::goalText(s), QString::fromUtf8("\U0001F3AF 12 / 20 requests"));
        QVERIFY(!FocusThread::reactionsText(s));
        // Totals that are present but still at zero give no line, just like totals that are
        // absent.
        s.reactions = ReactionTotals{};
        QVERIFY(!FocusThread::reactionsText(s));
        s.reactions->total = 3;
        QCOMPARE(*FocusThread::reactionsText(s), QString::fromUtf8("\u2764\uFE0F 3 reactions"));
    }

    void contentFollowsTheConsole() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FocusThread view(f.live.get());
        // Attached before the first rows arrive, so it also checks the first fill. It turns wrong
        // model signals, such as an insert with a bad range, into test failures.
        QAbstractItemModelTester tester(view.thread()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.resize(360, 560);
        view.show();
        // With no refresh yet the live store has no console snapshot to show.
        QVERIFY(view.isConnecting());

        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        QVERIFY(!view.titleText().isEmpty());
        const int rowsBefore = view.thread()->model()->rowCount();
        f.h.server.feeds().sendTip(kLive, "acc_fan_new", "newfan", 2000, "Bravo");
        QTRY_COMPARE(view.thread()->model()->rowCount(), rowsBefore + 1);
        // A gift of 2000 need not reach the five largest totals. The new fan is therefore either
        // listed or kept out by a full list of five.
        QVERIFY(view.fanRows().join('\n').contains("newfan") || view.fanRows().size() == 5);
        QVERIFY(!view.showsNoRequests());

        const QString dir = QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots";
        QDir().mkpath(dir);
        // Delivers the pending layout requests, so the picture shows the rows in their final
        // places.
        QApplication::sendPostedEvents();
        view.grab().save(dir + "/floating-panel.png");
        const QPalette before = QApplication::palette();
        // The palette belongs to the whole application. It is set before the dark view is made and
        // put back after that view is gone, so that later tests start from the usual colours.
        QApplication::setPalette(Theme::standardPalette(true));
        {
            FocusThread dark(f.live.get());
            dark.resize(360, 560);
            dark.show();
            QTRY_VERIFY(!dark.isConnecting());
            QApplication::sendPostedEvents(); // the layout requests, before the picture
            dark.grab().save(dir + "/floating-panel-dark.png");
        }
        QApplication::setPalette(before);
    }

    // A new snapshot that leaves the thread as it was moves nothing: the model is diffed,
    // never reset, so the reader keeps their place.
    void threadKeepsItsPlace() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FocusThread view(f.live.get());
        view.resize(360, 400);
        view.show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        const int rowsBefore = view.thread()->model()->rowCount();
        for (int i = 0; i < 8; ++i)
            f.h.server.feeds().sendMessage(kLive, "acc_fan_m", "chatty", QString("Line %1").arg(i));
        // Every line in before the place is taken: the frame below is the only change.
        QTRY_COMPARE(view.thread()->model()->rowCount(), rowsBefore + 8);
        // Needs a list that really scrolls: with a maximum of 0, half of it would also be 0 and an
        // unchanged place would prove nothing.
        QTRY_VERIFY(view.thread()->verticalScrollBar()->maximum() > 0);
        QApplication::sendPostedEvents();
        // Made after the list has been filled, so it counts just the resets that follow the
        // reaction.
        QSignalSpy resets(view.thread()->model(), &QAbstractItemModel::modelReset);
        view.thread()->verticalScrollBar()->setValue(view.thread()->verticalScrollBar()->maximum() /
                                                     2);
        const int place = view.thread()->verticalScrollBar()->value();
        QVERIFY(place > 0);
        QSignalSpy snapshots(f.live->console(), &ConsoleSocket::snapshotChanged);
        // A reaction changes the snapshot but adds no row to the thread, so the view has to take
        // in the new snapshot without moving the list.
        f.h.server.feeds().sendReaction(kLive, "heart");
        QTRY_VERIFY(snapshots.size() > 0);
        // The list may lay itself out late; this makes that happen before the place is compared.
        QApplication::sendPostedEvents();
        QCOMPARE(view.thread()->verticalScrollBar()->value(), place);
        QCOMPARE(resets.size(), 0);
    }

    void emptySession() {
        AppFixture f(false);
        cacheReadyAccount(f);
        // Emptied before the console connects, so the first snapshot already comes without gifts
        // and messages.
        f.h.server.state().activity[kLive] = {};
        f.build();
        FocusThread view(f.live.get());
        view.show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        QVERIFY(view.showsNoRequests());
        QVERIFY(view.fanRows().isEmpty());
        // The total is still shown as a formatted zero, while the reactions line is left empty.
        QCOMPARE(view.totalText(), formatRWF(0));
        QVERIFY(view.reactionsLine().isEmpty());
    }

    // The total, the goal and each fan's total draw their digits in equal cells, so a number
    // keeps its width as it counts.
    void amountsDrawDigitsOfEqualWidth() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FocusThread view(f.live.get());
        view.resize(360, 560);
        view.show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        QTRY_VERIFY(!view.fanRows().isEmpty());
        QList<FittedText*> amounts;
        // The total is found by its text and the fans' totals by their object name, so the fan
        // rows must exist before the search.
        for (auto* text : view.findChildren<FittedText*>()) {
            if (text->text() == view.totalText() ||
                text->objectName() == QStringLiteral("fanTotal"))
                amounts << text;
        }
        // At least the session's total and one fan's total; otherwise the loop below might check
        // too little.
        QVERIFY(amounts.size() >= 2);
        for (FittedText* text : amounts) {
            QVERIFY(text->hasTabularFigures());
            // Both texts have four digits and one space. In proportional figures a 1 is usually
            // narrower than an 8, so equal widths mean equal cells.
            text->setText(QStringLiteral("1 111"));
            const int narrow = text->sizeHint().width();
            text->setText(QStringLiteral("8 888"));
            QCOMPARE(text->sizeHint().width(), narrow);
        }
    }

    void opensAndClosesWithTheSession() {
        QTemporaryDir dir;
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        // A settings file in a fresh directory holds no remembered frame, so the panel must take
        // its default place.
        FloatingWindow floating(dir.filePath("settings.ini"));
        floating.follow(f.live.get(), f.auth.get());
        // Following alone makes no panel; it is created once a live session is known.
        QVERIFY(!floating.panel());
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(floating.isPanelVisible());
        QCOMPARE(floating.currentSessionId(), kLive);
        QCOMPARE(floating.panel()->windowTitle(), "Requests");
        // The panel comes up by itself, so it must not take the keyboard from the window the user
        // is working in.
        QVERIFY(floating.panel()->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(floating.panel()->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(floating.panel()->minimumWidth() >= 280 &&
                floating.panel()->minimumHeight() >= 320);
        // The top right of the screen, 24 in from the right and 24 down.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(floating.panel()->frameGeometry().right(), area.right() - 24);
        QCOMPARE(floating.panel()->frameGeometry().top(), area.top() + 24);

        // Closed by the user: it stays closed while gifts come in.
        floating.panel()->close();
        QVERIFY(!floating.isPanelVisible());
        // A close by the user is remembered by session id. This is what keeps the panel shut while
        // the same session goes on.
        QCOMPARE(floating.dismissedSessionId(), kLive);
        // Waits until the socket is live, so that the gift below arrives as a frame that edits the
        // snapshot.
        QTRY_COMPARE_WITH_TIMEOUT(f.live->console()->status(), LiveSocket::Status::live, 15000);
        QSignalSpy edited(f.live->console(), &ConsoleSocket::snapshotEdited);
        f.h.server.feeds().sendTip(kLive, "acc_fan_x", "x", 500, {});
        QVERIFY(edited.wait(15000));
        // Runs what the frame queued; without it a panel about to reopen would be missed by the
        // check.
        runPosted();
        QVERIFY(!floating.isPanelVisible());

        // The menu command brings it back.
        floating.showFromMenu();
        QVERIFY(floating.isPanelVisible());
        // Opening from the menu also forgets the dismissal, so the automatic rules apply to this
        // session again.
        QVERIFY(!floating.dismissedSessionId());

        // Paused is still current.
        f.h.server.state().findSession(kLive)->insert("state", "paused");
        f.h.server.feeds().sessionChanged(kLive);
        QTRY_COMPARE(f.live->console()->snapshot()->session.state, SessionState::paused);
        runPosted();
        QVERIFY(floating.isPanelVisible());

        // The console says ended while the list still says active: it closes, no dismissal.
        f.h.server.state().findSession(kLive)->insert("state", "ended");
        f.h.server.feeds().sessionChanged(kLive);
        QTRY_VERIFY(!floating.isPanelVisible());
        // The session list has not been refreshed and still holds the session, so it is the
        // console's state that closed the panel. An automatic close leaves no dismissal behind,
        // unlike a close by the user.
        QVERIFY(f.live->liveSession());
        QVERIFY(!floating.dismissedSessionId());
    }

    void aFailedRefreshKeepsTheDismissal() {
        QTemporaryDir dir;
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FloatingWindow floating(dir.filePath("settings.ini"));
        floating.follow(f.live.get(), f.auth.get());
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(floating.isPanelVisible());
        floating.panel()->close();
        QCOMPARE(floating.dismissedSessionId(), kLive);
        // One refresh fails; it says nothing of the session.
        f.h.server.failNextWithError("GET", "/api/v1/sessions", 1, 503, "maintenance",
                                     "Back soon.");
        // The refresh itself answers ok; the failed request shows in the state of sessions(). A
        // caller has to look there to learn whether the list is fresh.
        QVERIFY(await(f.live->refresh()).ok());
        QVERIFY(f.live->sessions().isFailed());
        // If a failed list were read as "no session", the dismissal would be dropped here and the
        // next good refresh would open the panel again.
        QCOMPARE(floating.dismissedSessionId(), kLive);
        QCOMPARE(floating.currentSessionId(), kLive);
        // The next good one does not open the panel the performer closed.
        QVERIFY(await(f.live->refresh()).ok());
        QVERIFY(f.live->sessions().isLoaded());
        QVERIFY(!floating.isPanelVisible());
        QCOMPARE(floating.dismissedSessionId(), kLive);
    }

    // Margins are given as left, top, right, bottom. With a title bar of 20 and borders of 1, the
    // content starts at 1920 - 24 - 1 - 360 = 1535 across and 24 + 20 = 44 down. The last rows
    // have an area that does not begin at 0, so its offset must be added.
    void topRightPlace_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("extents");
        QTest::addColumn<QPoint>("content");
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("no frame") << screen << QMargins() << QPoint(1920 - 24 - 360, 24);
        QTest::newRow("title bar and borders")
            << screen << QMargins(1, 20, 1, 1) << QPoint(1920 - 24 - 1 - 360, 24 + 20);
        QTest::newRow("thick right border")
            << screen << QMargins(4, 28, 6, 4) << QPoint(1920 - 24 - 6 - 360, 24 + 28);
        QTest::newRow("below a top bar") << QRect(0, 27, 1920, 1053) << QMargins(1, 20, 1, 1)
                                         << QPoint(1920 - 24 - 1 - 360, 27 + 24 + 20);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QMargins(0, 22, 0, 0)
                                       << QPoint(1920 + 1280 - 24 - 360, 24 + 22);
    }
    // The result is where the content goes, not the frame, because the window manager puts its
    // frame around the content.
    void topRightPlace() {
        QFETCH(QRect, area);
        QFETCH(QMargins, extents);
        QFETCH(QPoint, content);
        const QSize size(360, 560);
        const QPoint at = FloatingWindow::topRightPlace(area, size, extents);
        QCOMPARE(at, content);
        // The frame's top right corner stands 24 in and 24 down.
        const QRect frame = QRect(at, size).marginsAdded(extents);
        // For the title bar row the content ends at 1535 + 359 = 1894, the border adds 1, and 1895
        // equals 1919 - 24.
        QCOMPARE(frame.right(), area.right() - 24);
        QCOMPARE(frame.top(), area.top() + 24);
    }

    // The window manager's frame is counted once it is known, also when it comes late.
    void placedFromTheFrameOnceKnown() {
        QTemporaryDir dir;
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        // Stands in for the window manager, so the test decides when a frame becomes known and how
        // thick it is.
        FakeWindowManager windows;
        FloatingWindow floating(dir.filePath("settings.ini"), &windows);
        floating.follow(f.live.get(), f.auth.get());
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(floating.isPanelVisible());
        FloatingPanel* panel = floating.panel();
        // A widget has a window handle only once its native window exists, so this comes after the
        // panel is visible.
        QWindow* window = panel->windowHandle();
        QVERIFY(window);
        QVERIFY(windows.onEveryWorkspace.contains(window));
        QVERIFY(windows.watched.contains(window));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Before the manager says anything: unframed.
        QCOMPARE(panel->geometry().right(), area.right() - 24);
        // geometry() leaves the frame out, so without known margins the content itself stands 24
        // in from the edges.
        QCOMPARE(panel->geometry().top(), area.top() + 24);

        const QMargins extents(1, 20, 1, 1);
        windows.frame(window, extents);
        // A frame of 20 at the top pushes the content down to area.top() + 44, and the border of 1
        // moves it one to the left. The frame's corner is then where the bare panel's corner was.
        QTRY_COMPARE(panel->geometry().marginsAdded(extents).top(), area.top() + 24);
        QCOMPARE(panel->geometry().marginsAdded(extents).right(), area.right() - 24);
        // Another window's frame is not the panel's.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        const QRect placed = panel->geometry();
        // The report names a window, and the panel has to compare it with its own before it moves.
        windows.frame(other.windowHandle(), QMargins(0, 60, 0, 0));
        QCOMPARE(panel->geometry(), placed);

        // Moved by the user: a frame reported later leaves it there.
        panel->setGeometry(100, 120, 400, 500);
        // setGeometry plays the user's move. From then on the place belongs to the user, and a new
        // frame must not trigger the default placement again.
        windows.frame(window, QMargins(2, 30, 2, 2));
        QCOMPARE(panel->geometry(), QRect(100, 120, 400, 500));
    }

    // A panel that came back where the user left it stays there whatever the frame.
    void restoredPanelKeepsItsPlace() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("settings.ini");
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        {
            // The inner scope ends the first window, so its frame is in the settings file before
            // the second one reads it.
            FloatingWindow floating(ini);
            floating.follow(f.live.get(), f.auth.get());
            QVERIFY(await(f.live->refresh()).ok());
            QTRY_VERIFY(floating.isPanelVisible());
            floating.panel()->setGeometry(100, 120, 400, 500);
        }
        FakeWindowManager windows;
        FloatingWindow again(ini, &windows);
        again.follow(f.live.get(), f.auth.get());
        // No second refresh is needed: the live store already knows the session, so following it
        // is enough to open the panel.
        QTRY_VERIFY(again.isPanelVisible());
        // Taken from the panel rather than written as numbers, so the check is just that the
        // reported frame changes nothing; frameIsRemembered compares the restored place itself.
        const QRect restored = again.panel()->geometry();
        windows.frame(again.panel()->windowHandle(), QMargins(1, 20, 1, 1));
        QCOMPARE(again.panel()->geometry(), restored);
    }

    void signOutClosesIt() {
        QTemporaryDir dir;
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FloatingWindow floating(dir.filePath("settings.ini"));
        floating.follow(f.live.get(), f.auth.get());
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(floating.isPanelVisible());
        // Ends the session at the API client, from where the sign-out has to reach the window that
        // follows the account.
        f.h.api->clearSession();
        QTRY_VERIFY(!floating.isPanelVisible());
        // A sign-out is not a close by the user, so it must not leave a dismissal that would keep
        // the panel shut after the next sign-in.
        QVERIFY(!floating.dismissedSessionId());
        QVERIFY(!floating.currentSessionId());
    }

    void accountThatMayNotGoLiveNeverSeesIt() {
        QTemporaryDir dir;
        AppFixture f(false);
        // Has to come before the account is cached, because the reload stores the permission with
        // it.
        f.h.server.state().performer->insert("can_go_live", false);
        cacheReadyAccount(f);
        f.build();
        FloatingWindow floating(dir.filePath("settings.ini"));
        floating.follow(f.live.get(), f.auth.get());
        QVERIFY(await(f.live->refresh()).ok());
        // There is a live session, so the missing panel can be put down to the account and not to
        // an empty list.
        QVERIFY(f.live->liveSession());
        // Whatever arrives later, the rule reads the account first.
        runPosted();
        QVERIFY(!floating.panel());
        // The menu command obeys the same rule and does not even create the panel.
        floating.showFromMenu();
        QVERIFY(!floating.panel());
    }

    // The root view starts the following when the signed-in services start.
    void rootViewStartsTheFollowing() {
        QTemporaryDir dir;
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FloatingWindow floating(dir.filePath("settings.ini"));
        RootView root(f.context, &accountScreenFor);
        root.setFloatingWindow(&floating);
        // Handing over the window does not start anything; showing the root view does.
        QVERIFY(!floating.isFollowing());
        root.show();
        QVERIFY(floating.isFollowing());
        // The test asks for no refresh itself: the services that start with the root view load the
        // session.
        QTRY_VERIFY(floating.isPanelVisible());
        QCOMPARE(floating.currentSessionId(), kLive);
    }

    // Frames while the panel is closed change nothing in it; shown again, it shows them all.
    void closedPanelDoesNoWorkPerFrame() {
        QTemporaryDir dir;
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FloatingWindow floating(dir.filePath("settings.ini"));
        floating.follow(f.live.get(), f.auth.get());
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(floating.isPanelVisible());
        auto* view = floating.panel()->findChild<FocusThread*>();
        QVERIFY(view);
        QTRY_VERIFY(!view->isConnecting());
        // The view is kept when the panel closes, so the same model can be watched while closed
        // and read again when shown.
        QAbstractItemModel* model = view->thread()->model();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        floating.panel()->close();
        // Attached after the close, so it counts just what the frames do to the hidden panel.
        ModelTraffic traffic(model);
        QSignalSpy frames(f.live->console(), &ConsoleSocket::snapshotEdited);
        f.h.server.feeds().sendTip(kLive, "acc_fan_late", "latecomer", 90000, "Encore");
        f.h.server.feeds().sendMessage(kLive, "acc_fan_m", "chatty", "Still here");
        f.h.server.feeds().sendReaction(kLive, "heart");
        // The gift, the message and the reaction have each edited the console's snapshot, so the
        // silence checked next is not due to frames still on their way.
        QTRY_VERIFY(frames.size() >= 3);
        QApplication::sendPostedEvents();
        QCOMPARE(traffic.count, 0);
        QVERIFY(!view->fanRows().join('\n').contains("latecomer"));

        floating.showFromMenu();
        QVERIFY(floating.isPanelVisible());
        const Snapshot& s = *f.live->console()->snapshot();
        // Compared straight after the panel is shown, without a wait, so catching up has to happen
        // as part of showing it.
        QCOMPARE(rowIds(model), snapshotIds(s));
        QCOMPARE(view->fanRows(), fanLines(s));
        QVERIFY(view->fanRows().value(0).contains("latecomer"));
        QCOMPARE(view->totalText(), formatRWF(s.totals.grossMinor));
        QCOMPARE(view->reactionsLine(), *FocusThread::reactionsText(s));
    }

    // While shown, a frame inserts its one row and updates the top fans in place: the rows
    // of the fans are the same widgets after the frame, in the order of the first gift.
    void framesUpdateInPlace() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FocusThread view(f.live.get());
        QAbstractItemModelTester tester(view.thread()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.resize(360, 560);
        view.show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        // A QPointer becomes null when its widget is deleted, so a fan row that was rebuilt
        // instead of updated shows up at the end.
        QList<QPointer<QWidget>> fanWidgets;
        for (QWidget* w : view.findChildren<QWidget*>(QStringLiteral("fanName")))
            fanWidgets << w;
        QVERIFY(!fanWidgets.isEmpty());
        QSignalSpy resets(view.thread()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(view.thread()->model(), &QAbstractItemModel::rowsInserted);

        // Two new fans with equal totals, far above the rest: the first to give ranks first.
        const qint64 big = 10'000'000;
        // The next gift is sent after this one has its row, so the order of the first gifts is
        // certain and an insert can be matched to its frame.
        f.h.server.feeds().sendTip(kLive, "acc_eq_b", "second", big, {});
        QTRY_COMPARE(inserts.size(), 1);
        f.h.server.feeds().sendTip(kLive, "acc_eq_a", "third", big / 2, {});
        QTRY_COMPARE(inserts.size(), 2);
        // The second half brings "third" to 5000000 + 5000000 = 10000000, level with "second". The
        // tie goes to "second", whose first gift came earlier, although "third" has just given.
        f.h.server.feeds().sendTip(kLive, "acc_eq_a", "third", big / 2, {});
        QTRY_COMPARE(inserts.size(), 3);
        const Snapshot& s = *f.live->console()->snapshot();
        QCOMPARE(view.fanRows().value(0), QStringLiteral("1 second ") + formatRWF(big));
        QCOMPARE(view.fanRows().value(1), QStringLiteral("2 third ") + formatRWF(big));
        QCOMPARE(view.fanRows(), fanLines(s));
        QCOMPARE(rowIds(view.thread()->model()), snapshotIds(s));
        QCOMPARE(resets.size(), 0);
        for (const QPointer<QWidget>& w : fanWidgets)
            QVERIFY(w);
    }

    // Frames out of time order and at equal times land where the whole order puts them.
    void framesKeepTheThreadOrder() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FocusThread view(f.live.get());
        QAbstractItemModelTester tester(view.thread()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        QSignalSpy edits(f.live->console(), &ConsoleSocket::snapshotEdited);
        const QString t1 = "2030-01-01T10:00:00.000Z";
        const QString t0 = "2020-01-01T10:00:00.000Z";
        // Four frames share t1, so the tie rule alone orders them among themselves. The last two
        // carry t0 and must be placed by time, not by arrival. The cursors still rise from 100050
        // to 100080 while the times go back.
        const QList<QJsonObject> frames{
            tipFrame("o1", "acc_o1", 100, t1, 50), messageFrame("om1", "hi", t1, 60),
            tipFrame("o2", "acc_o2", 200, t1, 61), messageFrame("om2", "again", t1, 70),
            tipFrame("o3", "acc_o3", 300, t0, 71), messageFrame("om3", "old", t0, 80),
        };
        for (const QJsonObject& frame : frames)
            f.h.server.feeds().pushConsole(kLive, frame);
        // Waits for an edit per frame, so the rows are compared after the last one has been taken
        // in.
        QTRY_COMPARE(edits.size(), int(frames.size()));
        QCOMPARE(rowIds(view.thread()->model()), snapshotIds(*f.live->console()->snapshot()));
        QCOMPARE(view.fanRows(), fanLines(*f.live->console()->snapshot()));
    }

    // A title that looks like markup is shown as typed, in the header and in its tooltip.
    void titleTooltipIsPlainText() {
        AppFixture f(false);
        cacheReadyAccount(f);
        const QString title = QStringLiteral("<img src=\"/dev/ptmx\"> <b>Night</b> & more");
        f.h.server.state().findSession(kLive)->insert("title", title);
        f.build();
        FocusThread view(f.live.get());
        view.show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        // The snapshot keeps the title as typed; making it harmless to display is left to the
        // view.
        QCOMPARE(f.live->console()->snapshot()->session.title, title);
        const QString tip = view.liveTitle()->toolTip();
        // Qt guesses whether a tooltip is rich text, so a raw tag in it could be rendered as an
        // image.
        QVERIFY(!tip.contains(QLatin1String("<img")));
        QTextDocument shown;
        // Makes the same guess as a tooltip and then reads back the text a user would see. This
        // accepts an escaped title as well as a plain one.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        QCOMPARE(shown.toPlainText(), title);
    }

    // The header's title is the live title: a pulsing dot while live, steady when paused.
    void headerIsTheLiveTitle() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        FocusThread view(f.live.get());
        view.show();
        QVERIFY(await(f.live->refresh()).ok());
        QTRY_VERIFY(!view.isConnecting());
        const QString title = f.live->console()->snapshot()->session.title;
        QVERIFY(view.liveTitle()->isLive());
        // The accessible name changes with the live state, so a screen reader learns what the dot
        // shows; the paused case is checked below.
        QCOMPARE(view.liveTitle()->accessibleName(), LiveTitle::accessibleLabel(title, true));
        // Beside the totals a long title is cut short at its end, never clipped.
        view.liveTitle()->setTitle(title + " and a very long evening of songs");
        // As narrow as 280, so the lengthened title cannot fit beside the totals.
        view.resize(280, 400);
        QApplication::sendPostedEvents();
        const auto* text = view.liveTitle()->findChild<FittedText*>();
        QVERIFY(text);
        QVERIFY(text->shownText().endsWith(QChar(0x2026)));
        // Measured with the fitted font, which may differ from the widget's own font, so this is
        // the width really drawn.
        QVERIFY(QFontMetrics(text->fittedFont()).horizontalAdvance(text->shownText()) <=
                text->width());
        // Puts the short title back, so the label expected after the pause is built from the same
        // text.
        view.liveTitle()->setTitle(title);
        f.h.server.state().findSession(kLive)->insert("state", "paused");
        f.h.server.feeds().sessionChanged(kLive);
        QTRY_VERIFY(!view.liveTitle()->isLive());
        QCOMPARE(view.liveTitle()->accessibleName(), LiveTitle::accessibleLabel(title, false));
    }

    void frameIsRemembered() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("settings.ini");
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        QRect moved;
        {
            FloatingWindow floating(ini);
            floating.follow(f.live.get(), f.auth.get());
            QVERIFY(await(f.live->refresh()).ok());
            QTRY_VERIFY(floating.isPanelVisible());
            floating.panel()->setGeometry(100, 120, 400, 500);
            // Read back from the panel, since the window system may adjust the frame that was
            // asked for.
            moved = floating.panel()->geometry();
        }
        // A later launch: the next panel comes back where the user left it.
        FloatingWindow again(ini);
        // The new window starts with the same settings file and a live store that already has its
        // session, so it opens and restores without another refresh.
        again.follow(f.live.get(), f.auth.get());
        QTRY_VERIFY(again.isPanelVisible());
        QCOMPARE(again.panel()->geometry(), moved);
    }
};

QTEST_MAIN(TestFloatingPanel)
#include "tst_floating_panel.moc"
