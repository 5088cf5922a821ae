// The session console drawn at the main window's detail size into PNG files under the build
// folder, light and dark, for people to look at: live with fans' activity, paused, a draft,
// and a finished session.

#include "Fixture.h"
#include "SessionKit.h"
#include "screens/session/SessionContent.h"
#include "screens/session/SessionScreen.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Face = SessionScreen::Face;

class TestSessionScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { QApplication::setPalette(Theme::standardPalette(false)); }
    void console_data();
    void console();

private:
    QString m_folder;
};

void TestSessionScreenshots::initTestCase() {
    m_folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QVERIFY(QDir().mkpath(m_folder));
}

void TestSessionScreenshots::console_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("dark");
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
    SessionKit kit;
    QVERIFY(kit.refresh());
    if (session == Fixture::liveSession) {
        // A few more fans, a blocked one and a long message.
        kit.wire().sendTip(session, "acc_fan_x", "uwase.d", 10000,
                           "This is the best brunch in Kigali, we come every Sunday and the music "
                           "keeps getting better. Murakoze cyane!");
        kit.wire().sendMessage(session, "acc_fan_y", "kamana", "Play Malaika please");
        kit.wire().sendTip(session, "acc_fan_y", "kamana", 500, "");
    }
    SessionScreen screen(kit.context, session, session == Fixture::liveSession);
    screen.resize(884, 720);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTRY_COMPARE(int(screen.face()), face);
    if (face == int(Face::summaryPanel))
        QTRY_VERIFY(screen.summaryView());
    else
        QTRY_VERIFY(screen.content());
    QTest::qWait(300);
    const QPixmap picture = screen.grab();
    const QString path = m_folder + "/" + QTest::currentDataTag() + ".png";
    QVERIFY(picture.save(path));
    qInfo("%s", qPrintable(path));
}

QTEST_MAIN(TestSessionScreenshots)
#include "tst_session_screenshots.moc"
