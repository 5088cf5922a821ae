// The session console drawn at the main window's detail size into PNG files under the build
// folder, light and dark, for people to look at: live with fans' activity, paused, a draft,
// and a finished session.

#include "Barriers.h"
#include "Fixture.h"
#include "SessionRecords.h"
#include "screens/session/EditSessionSheet.h"
#include "screens/session/ReportSheet.h"
#include "screens/session/SessionContent.h"
#include "screens/session/SessionScreen.h"
#include "screens/session/SessionSummaryView.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Face = SessionScreen::Face;

// Builds the console and its sheets against a test kit, waits until they are drawn and saves a
// grab of each as a PNG. initTestCase() makes the folder the other tests write to; the data
// functions supply light and dark rows, and a row sets its palette before it creates widgets.
// Nothing is compared with a stored picture: a row fails when loading, exposing or saving fails,
// and judging the look is left to people.
class TestSessionScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // The palette belongs to the whole application, so without this a dark row would colour the
    // test that runs next.
    void cleanup() { QApplication::setPalette(Theme::standardPalette(false)); }
    void console_data();
    void console();
    void sheets_data();
    void sheets();

private:
    QString m_folder;
};

void TestSessionScreenshots::initTestCase() {
    // Beside the executable, so the place does not depend on the working directory. mkpath() also
    // succeeds when the folder already exists.
    m_folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QVERIFY(QDir().mkpath(m_folder));
}

void TestSessionScreenshots::console_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("dark");
    // The enum travels as an int, so the column needs no metatype of its own and a failed compare
    // prints both numbers.
    QTest::addColumn<int>("face");
    for (bool dark : {false, true}) {
        const QString suffix = dark ? "-dark" : "-light";
        QTest::newRow(qPrintable("session-live" + suffix))
            << QString(Fixture::liveSession) << dark << int(Face::content);
        QTest::newRow(qPrintable("session-draft" + suffix))
            << QString(Fixture::draftSession) << dark << int(Face::content);
        QTest::newRow(qPrintable("session-ended" + suffix))
            << QString(Fixture::endedSession) << dark << int(Face::summaryPanel);
    }
}

void TestSessionScreenshots::console() {
    QFETCH(QString, session);
    QFETCH(bool, dark);
    QFETCH(int, face);
    QApplication::setPalette(Theme::standardPalette(dark));
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    if (session == Fixture::liveSession) {
        // A few more fans, a blocked one and a long message.
        kit.wire().sendTip(session, "acc_fan_x", "uwase.d", 10000,
                           "This is the best brunch in Kigali, we come every Sunday and the music "
                           "keeps getting better. Murakoze cyane!");
        kit.wire().sendMessage(session, "acc_fan_y", "kamana", "Play Malaika please");
        kit.wire().sendTip(session, "acc_fan_y", "kamana", 500, "");
        // One word longer than the column: it wraps inside the row.
        kit.wire().sendMessage(session, "acc_fan_z", "mugabo",
                               "Murakoze" + QString(60, QLatin1Char('e')) + "!");
    }
    SessionScreen screen(kit.context, session, session == Fixture::liveSession);
    screen.resize(884, 720);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The face is awaited rather than read once, and then the view that belongs to it, so the grab
    // below cannot catch a screen that is still loading.
    QTRY_COMPARE(int(screen.face()), face);
    if (face == int(Face::summaryPanel))
        QTRY_VERIFY(screen.summaryView());
    else
        QTRY_VERIFY(screen.content());
    QVERIFY(waitForPictures(kit));
    const QPixmap picture = screen.grab();
    // The row name doubles as the file name: the dark draft row ends up in session-draft-dark.png.
    const QString path = m_folder + "/" + QTest::currentDataTag() + ".png";
    QVERIFY(picture.save(path));
    qInfo("%s", qPrintable(path));
}

void TestSessionScreenshots::sheets_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestSessionScreenshots::sheets() {
    QFETCH(bool, dark);
    QApplication::setPalette(Theme::standardPalette(dark));
    const QString suffix = dark ? "-dark" : "-light";
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    QTRY_VERIFY(kit.live->console()->snapshot().has_value());
    // A copy, so the feed items and the session used below do not change when the console takes in
    // a newer snapshot.
    const Snapshot data = *kit.live->console()->snapshot();
    // A failed QVERIFY in here returns from the lambda only: the test is marked as failed, but
    // sheets() goes on to the next picture.
    const auto save = [&](QWidget& w, const QString& name) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(waitForPictures(kit));
        const QString path = m_folder + "/" + name + suffix + ".png";
        QVERIFY(w.grab().save(path));
        qInfo("%s", qPrintable(path));
    };
    // The last feed item is the fallback. The loop overwrites it on every match, so the last item
    // that can be reported and is no gift wins.
    FeedItem message = feedItems(data).last();
    for (const FeedItem& it : feedItems(data)) {
        if (it.reportTarget() && !it.isGift())
            message = it;
    }
    ReportSheet report(message, false, kit.live->console());
    report.setReason(ReportReason::spam);
    save(report, "report-sheet");
    // An item without a message record skips the long variant. Otherwise the record is copied
    // before its body is replaced by 3 times 58, that is 174 characters, enough to show how the
    // sheet copes with a long quote.
    if (const Message* record = message.messageRecord()) {
        Message longer = *record;
        longer.body =
            QString("Play the one about the lake, the slow one from last week. ").repeated(3);
        ReportSheet longReport(FeedItem::message(longer), false, kit.live->console());
        save(longReport, "report-sheet-long");
    }
    EditSessionSheet edit(kit.context, data.session, kit.live->console());
    save(edit, "edit-sheet");
    // The kit runs a live session, so the finished one is fetched separately; its value is read
    // only after ok() has been checked.
    const auto summary = await(kit.h.api->fetchSessionSummary(Fixture::endedSession));
    QVERIFY(summary.ok());
    SessionSummaryView view(kit.context, *summary.value);
    view.resize(884, 720);
    save(view, "summary");
}

QTEST_MAIN(TestSessionScreenshots)
#include "tst_session_screenshots.moc"
