// The announce bar: the 500-character limit counted in user-perceived characters, blank
// text never sent, Return and the button blocked while busy; and the console view sending
// the announcement, clearing the text only once the server accepted it.

#include "Fixture.h"
#include "SessionRecords.h"
#include "screens/session/AnnounceBar.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedSection.h"
#include "screens/session/SessionContent.h"
#include "screens/session/SessionScreen.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

class TestSessionAnnounce : public QObject {
    Q_OBJECT

private slots:
    void limit_data();
    void limit();
    void typingIntoAFullField();
    void blankTextIsNeverSent_data();
    void blankTextIsNeverSent();
    void sendsTrimmedAndKeepsTheField();
    void busyBlocksButtonAndReturn();
    void dimmedButtonIsDimmedOnce_data();
    void dimmedButtonIsDimmedOnce();
    void consoleSendsAndClearsAfterTheAnswer();
    void failedAnnouncementKeepsTheText();
};

namespace {

// The finder starts at position 0 and stops at the end of each visible character, so the number of
// stops is the count. An e with a combining accent gives 1, and an empty string gives 0.
int graphemes(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

} // namespace

void TestSessionAnnounce::limit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters");
    QTest::newRow("600 pasted letters") << QString(600, QChar('a')) << 500;
    QTest::newRow("exactly 500 stay") << QString(500, QChar('b')) << 500;
    QString emoji;
    // Each of these takes two UTF-16 units, so 520 of them are 1040 units, and the 500 that stay
    // are 1000. A limit counted in units would keep just 250.
    for (int i = 0; i < 520; ++i)
        emoji += QStringLiteral("🎉");
    QTest::newRow("emoji are never split") << emoji << 500;
    QString family;
    // Three emoji and two joiners make 8 units but one visible character. Of the 501, exactly one
    // has to go, and it has to go whole.
    for (int i = 0; i < 501; ++i)
        family += QStringLiteral("👩‍👩‍👧");
    QTest::newRow("joined emoji count once") << family << 500;
    QString accents;
    for (int i = 0; i < 600; ++i)
        accents += QStringLiteral("e\u0301");
    QTest::newRow("combining marks stay with their letter") << accents << 500;
}

// The text goes straight into the field, past setText(), as a paste would, so the limit has to act
// on the field's own changes. The startsWith() check proves that the cut is made at the end and
// alters nothing before it.
void TestSessionAnnounce::limit() {
    QFETCH(QString, text);
    QFETCH(int, characters);
    AnnounceBar bar;
    bar.field()->setPlainText(text);
    QCOMPARE(graphemes(bar.text()), characters);
    QVERIFY(text.startsWith(bar.text()));
    QCOMPARE(AnnounceBar::limited(text), bar.text());
}

void TestSessionAnnounce::typingIntoAFullField() {
    AnnounceBar bar;
    bar.field()->setPlainText(QString(500, QChar('x')));
    // With the cursor at the end, the extra letter is the 501st character and the one to be
    // refused.
    bar.field()->moveCursor(QTextCursor::End);
    bar.field()->setFocus();
    QTest::keyClick(bar.field(), Qt::Key_Y);
    QCOMPARE(bar.text(), QString(500, QChar('x')));
}

void TestSessionAnnounce::blankTextIsNeverSent_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << "    ";
    QTest::newRow("line breaks") << "\n\n \n";
}

// Tries the ways to send: the button is disabled, and both Return and a direct submit() have to
// stay silent. submit() needs its own check, as it doesn't pass through the button.
void TestSessionAnnounce::blankTextIsNeverSent() {
    QFETCH(QString, text);
    AnnounceBar bar;
    QSignalSpy sent(&bar, &AnnounceBar::sendRequested);
    bar.setText(text);
    QVERIFY(!bar.sendButton()->isEnabled());
    QCOMPARE(bar.buttonOpacity(), 0.4);
    QTest::keyClick(bar.field(), Qt::Key_Return);
    bar.submit();
    QCOMPARE(sent.size(), 0);
}

// The signal carries the trimmed text while the field keeps what was typed, line break included.
// The bar doesn't clear itself, so a refused announcement isn't lost, and a second click sends the
// same text again.
void TestSessionAnnounce::sendsTrimmedAndKeepsTheField() {
    AnnounceBar bar;
    QSignalSpy sent(&bar, &AnnounceBar::sendRequested);
    bar.setText("  Last song!  \n");
    QVERIFY(bar.sendButton()->isEnabled());
    QCOMPARE(bar.buttonOpacity(), 1.0);
    QTest::keyClick(bar.field(), Qt::Key_Return);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0][0].toString(), QStringLiteral("Last song!"));
    QCOMPARE(bar.text(), QStringLiteral("  Last song!  \n"));
    bar.sendButton()->click();
    QCOMPARE(sent.size(), 2);
}

void TestSessionAnnounce::busyBlocksButtonAndReturn() {
    AnnounceBar bar;
    QSignalSpy sent(&bar, &AnnounceBar::sendRequested);
    bar.setText("Hello");
    bar.setBusy(true);
    QVERIFY(!bar.sendButton()->isEnabled());
    QCOMPARE(bar.buttonOpacity(), 0.4);
    // Return while busy must not add a line break either: the later comparison with "Helloa" would
    // show it.
    QTest::keyClick(bar.field(), Qt::Key_Return);
    bar.submit();
    QCOMPARE(sent.size(), 0);
    // Typing stays possible.
    bar.field()->moveCursor(QTextCursor::End);
    QTest::keyClick(bar.field(), Qt::Key_A);
    QCOMPARE(bar.text(), QStringLiteral("Helloa"));
    bar.setBusy(false);
    QTest::keyClick(bar.field(), Qt::Key_Return);
    QCOMPARE(sent.size(), 1);
}

// An empty field and a busy bar disable the button for different reasons but must look the same,
// so both are checked in each palette.
void TestSessionAnnounce::dimmedButtonIsDimmedOnce_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("busy");
    QTest::newRow("light, empty") << false << false;
    QTest::newRow("light, busy") << false << true;
    QTest::newRow("dark, empty") << true << false;
    QTest::newRow("dark, busy") << true << true;
}

void TestSessionAnnounce::dimmedButtonIsDimmedOnce() {
    // The disabled button is the primary colour at 0.4 over the bar, not a disabled grey
    // dimmed again.
    QFETCH(bool, dark);
    QFETCH(bool, busy);
    const QPalette palette = Theme::standardPalette(dark);
    AnnounceBar bar;
    bar.setPalette(palette);
    if (busy) {
        bar.setText("Hello");
        bar.setBusy(true);
    }
    bar.resize(400, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QVERIFY(!bar.sendButton()->isEnabled());
    const QImage image = bar.grab().toImage();
    // Inside the circle, clear of the symbol.
    const QRect button = bar.sendButton()->geometry();
    const QColor seen = image.pixelColor(button.left() + 6, button.center().y());
    const QColor ink = Theme::primaryColor(palette);
    const QColor ground = palette.color(QPalette::Active, QPalette::Window);
    // The expected colour is 0.4 of the button over 0.6 of the bar. A channel of 0 over 255 gives
    // 153, while dimming twice would give about 214, far outside the tolerance of 3 that is left
    // for rounding.
    const auto blend = [](int over, int under) { return qRound(over * 0.4 + under * 0.6); };
    QVERIFY2(qAbs(seen.red() - blend(ink.red(), ground.red())) <= 3,
             qPrintable(QString::number(seen.red())));
    QVERIFY(qAbs(seen.green() - blend(ink.green(), ground.green())) <= 3);
    QVERIFY(qAbs(seen.blue() - blend(ink.blue(), ground.blue())) <= 3);
}

void TestSessionAnnounce::consoleSendsAndClearsAfterTheAnswer() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    SessionScreen screen(kit.context, Fixture::liveSession, true);
    screen.resize(1120, 760);
    screen.show();
    QTRY_VERIFY(screen.content() && screen.content()->isRunning());
    AnnounceBar* bar = screen.content()->announceBar();
    QVERIFY(bar && bar->isVisible());
    // Set before the click, so the command arrives but stays unanswered. That holds the bar in its
    // busy state long enough to see that the text is still there.
    kit.wire().setWithholdAnswers(true);
    bar->setText("  Thank you all!  ");
    bar->sendButton()->click();
    QTRY_COMPARE(kit.commandCount("announce"), 1);
    QCOMPARE(kit.wire().commands().last().value("body").toString(),
             QStringLiteral("Thank you all!"));
    QVERIFY(bar->isBusy());
    QCOMPARE(bar->text(), QStringLiteral("  Thank you all!  "));
    // With the answer let through, the bar clears and is free again.
    kit.wire().setWithholdAnswers(false);
    QTRY_COMPARE(bar->text(), QString());
    QVERIFY(!bar->isBusy());
    // The announcement shows in the feed as the performer's own.
    QTRY_COMPARE(screen.content()->feed()->model()->at(0).author(),
                 QStringLiteral("You · announcement"));
}

void TestSessionAnnounce::failedAnnouncementKeepsTheText() {
    ScreenTestKit kit{liveSessionStart()};
    QVERIFY(kit.refresh());
    SessionScreen screen(kit.context, Fixture::liveSession, true);
    screen.show();
    QTRY_VERIFY(screen.content() && screen.content()->isRunning());
    SessionContent* content = screen.content();
    // Must come before the drop. Otherwise a quick reconnect could get its snapshot and be live
    // again before submit() runs, and the announcement would go out instead of failing.
    kit.wire().setSnapshotOnConnect(false);
    kit.wire().dropConnections();
    QTRY_VERIFY(kit.live->console()->status() != LiveSocket::Status::live);
    content->announceBar()->setText("Are you there?");
    content->announceBar()->submit();
    QTRY_COMPARE(content->errorMessage(),
                 QStringLiteral("Not connected. Wait a moment and try again."));
    // The text stays in the field, so the performer can send it again once the connection is back.
    QCOMPARE(content->announceBar()->text(), QStringLiteral("Are you there?"));
    kit.wire().setSnapshotOnConnect(true);
}

QTEST_MAIN(TestSessionAnnounce)
#include "tst_session_announce.moc"
