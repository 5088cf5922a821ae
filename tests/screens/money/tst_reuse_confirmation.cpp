/*
 * Checks the title and message shown before going live again with an earlier session's details.
 * The message tests build a Session in memory and compare the whole sentence, which names the
 * poster only if the session has one; the title test passes a venue name alone. No server or
 * window is needed.
 */
#include "model/SessionRecords.h"
#include "screens/common/ReuseConfirmation.h"

#include <QtTest>

using namespace vundel;

class TestReuseConfirmation : public QObject {
    Q_OBJECT

private slots:
    void message_data() {
        QTest::addColumn<bool>("hasPoster");
        QTest::addColumn<QString>("expected");
        QTest::newRow("poster") << true
                                << QStringLiteral("Same title, poster and venue as last time.");
        QTest::newRow("no poster") << false << QStringLiteral("Same title and venue as last time.");
    }

    void message() {
        QFETCH(bool, hasPoster);
        QFETCH(QString, expected);
        Session session;
        session.title = QStringLiteral("Friday set");
        // Without a poster the field is left unassigned, which is what selects the shorter
        // sentence.
        if (hasPoster)
            session.posterUrl = QStringLiteral("https://example.test/p.jpg");
        QCOMPARE(reuseConfirmationMessage(session), expected);
    }

    void emptyPosterAddressStillCountsAsPoster() {
        // The session carries a poster field; the message follows its presence, not its shape.
        Session session;
        // Assigning even a null string sets the field, unlike never touching it.
        session.posterUrl = QString();
        QCOMPARE(reuseConfirmationMessage(session),
                 QStringLiteral("Same title, poster and venue as last time."));
    }

    void title() {
        QCOMPARE(reuseConfirmationTitle(QStringLiteral("Kigali Hub")),
                 QStringLiteral("Go live at Kigali Hub?"));
    }
};

QTEST_GUILESS_MAIN(TestReuseConfirmation)
#include "tst_reuse_confirmation.moc"
