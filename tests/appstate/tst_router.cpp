// Navigation: section changes empty the stack, equal values wake nobody, and
// notification paths land in the right place.

#include "SampleRecords.h"
#include "appstate/Router.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using Section = Router::Section;
using Destination = Router::Destination;
using Page = Router::SettingsPage;

// Checks how Router keeps its section, page stack, new-session sheet and live session id in step,
// each with a change signal of its own. Every test builds a fresh Router and sees results at once,
// since setters and signals run within the call and no event loop is needed. Setting a different
// section empties the stack, while setting an equal one leaves it alone. open() builds on this: it
// turns a notification path into a section, at most one pushed session page and, for the live
// session, its id.
class TestRouter : public QObject {
    Q_OBJECT

private slots:
    void sameSectionKeepsPages() {
        Router r;
        r.push(Destination::session("a"));
        r.push(Destination::venue("v"));
        // The spies come after the two pushes, so they count only what setSection() causes.
        QSignalSpy sections(&r, &Router::sectionChanged);
        QSignalSpy paths(&r, &Router::pathChanged);
        // A new Router is already at home, so this sets an equal value.
        r.setSection(Section::home());
        QCOMPARE(r.path().size(), 2);
        QCOMPARE(sections.size(), 0);
        QCOMPARE(paths.size(), 0);
    }

    void newSectionStartsAtItsRoot_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("emptied");
        // 0 history, 1 earnings, 2 settings(account), 3 settings(terms)
        QTest::newRow("history to earnings") << 0 << 1 << true;
        // The settings page is part of the section's value: moving from account to terms is a
        // change of section and drops the stack.
        QTest::newRow("account to terms") << 2 << 3 << true;
        QTest::newRow("account to account") << 2 << 2 << false;
    }
    void newSectionStartsAtItsRoot() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, emptied);
        // The order must match the numbers in the rows: from and to are indexes into this list.
        const QList<Section> sections{Section::history(), Section::earnings(),
                                      Section::settings(Page::account),
                                      Section::settings(Page::terms)};
        Router r;
        r.setSection(sections[from]);
        r.push(Destination::session("s1"));
        r.setSection(sections[to]);
        QCOMPARE(r.path().isEmpty(), emptied);
    }

    // Whoever hears of the new section already finds its path empty, and hears of the
    // path after the section.
    void newSectionNeverHoldsTheOldPath() {
        Router r;
        r.setSection(Section::history());
        r.push(Destination::session("s1"));
        // Both handlers write to one list because their order relative to each other matters,
        // which two separate spies would not show.
        QStringList heard;
        connect(&r, &Router::sectionChanged, this,
                [&] { heard << QString("section, path of %1").arg(r.path().size()); });
        connect(&r, &Router::pathChanged, this,
                [&] { heard << QString("path of %1").arg(r.path().size()); });
        r.setSection(Section::earnings());
        // The stack held one page, so both signals fire; the 0 in the first entry shows it was
        // emptied before the section was announced.
        QCOMPARE(heard, QStringList({"section, path of 0", "path of 0"}));
        heard.clear();
        r.setSection(Section::home());
        // The stack was already empty this time, so only the section is announced.
        QCOMPARE(heard, QStringList({"section, path of 0"}));
    }

    void settersNotifyOnlyOnChange() {
        Router r;
        QSignalSpy live(&r, &Router::liveSessionIdChanged);
        QSignalSpy sheet(&r, &Router::showNewSessionChanged);
        QSignalSpy paths(&r, &Router::pathChanged);
        r.setLiveSessionId(QString("s1"));
        r.setLiveSessionId(QString("s1"));
        // The sheet starts closed and the path empty, so this call and the next set equal values
        // and stay silent.
        r.setShowNewSession(false);
        r.setPath({});
        QCOMPARE(live.size(), 1);
        QCOMPARE(sheet.size(), 0);
        QCOMPARE(paths.size(), 0);
        r.push(Destination::session("s1"));
        r.push(Destination::session("s1")); // the same page twice is allowed
        QCOMPARE(paths.size(), 2);
        QCOMPARE(r.path().size(), 2);
    }

    void equalityAndHashing() {
        QVERIFY(Section::settings(Page::account) == Section::settings(Page::account));
        QVERIFY(Section::settings(Page::account) != Section::settings(Page::terms));
        // The kind counts as well as the id: "a" as a session is not "a" as a venue.
        QVERIFY(Destination::session("a") != Destination::venue("a"));
        QVERIFY(Destination::settings(Page::venues) == Destination::settings(Page::venues));
        // Needs the hash to agree with equality: equal sections with different hashes could both
        // stay in the set. Three entries go in, two remain.
        QSet<Section> set{Section::home(), Section::settings(Page::terms),
                          Section::settings(Page::terms)};
        QCOMPARE(set.size(), 2);
        QSet<Destination> pages{Destination::session("a"), Destination::session("a"),
                                Destination::session("b")};
        QCOMPARE(pages.size(), 2);
    }

    void openPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("section");    // Section::Kind
        QTest::addColumn<QString>("pushed"); // the one session page, or empty
        QTest::addColumn<QString>("liveId");
        QTest::newRow("earnings") << "/earnings" << int(Section::Kind::earnings) << ""
                                  << "";
        // What follows "/earnings/" is ignored; there is no page to push for it.
        QTest::newRow("earnings and more")
            << "/earnings/withdrawals?x=1" << int(Section::Kind::earnings) << ""
            << "";
        // The id ends at the first "?" or "/", so this row and the next both give "s9".
        QTest::newRow("other session with query")
            << "/sessions/s9?from=push" << int(Section::Kind::history) << "s9"
            << "";
        QTest::newRow("other session with more path")
            << "/sessions/s9/summary" << int(Section::Kind::history) << "s9"
            << "";
        // The id equals that of the session passed to open(), so it leads to the live section with
        // the id set and no page pushed.
        QTest::newRow("the live session") << "/sessions/live1" << int(Section::Kind::live) << ""
                                          << "live1";
        // From here on the paths hold no usable id, and the router ends at home with nothing
        // pushed.
        QTest::newRow("no id") << "/sessions/" << int(Section::Kind::home) << ""
                               << "";
        QTest::newRow("query at once") << "/sessions/?x" << int(Section::Kind::home) << ""
                                       << "";
        QTest::newRow("slash at once") << "/sessions//x" << int(Section::Kind::home) << ""
                                       << "";
        QTest::newRow("sessions without slash") << "/sessions" << int(Section::Kind::home) << ""
                                                << "";
        QTest::newRow("root") << "/" << int(Section::Kind::home) << ""
                              << "";
    }
    void openPaths() {
        QFETCH(QString, path);
        QFETCH(int, section);
        QFETCH(QString, pushed);
        QFETCH(QString, liveId);
        Router r;
        // Opened first so that closing it can be seen; open() closes it in every row, even for a
        // path that leads nowhere.
        r.setShowNewSession(true);
        r.open(path, sample::session("live1", SessionState::live));
        QVERIFY(!r.showNewSession());
        QCOMPARE(int(r.section().kind), section);
        if (pushed.isEmpty())
            QVERIFY(r.path().isEmpty());
        else
            QCOMPARE(r.path(), QList<Destination>{Destination::session(pushed)});
        // A session other than the live one is shown in history and leaves the live id unset.
        QCOMPARE(r.liveSessionId().value_or(QString()), liveId);
    }

    void openReplacesTheHistoryStack() {
        Router r;
        r.setSection(Section::history());
        r.push(Destination::session("a"));
        r.push(Destination::venue("v"));
        r.open("/sessions/b", std::nullopt); // sessions still loading
        // The stack of a and v is replaced as a whole, although the section was history before and
        // after.
        QCOMPARE(r.path(), QList<Destination>{Destination::session("b")});

        // Already in the live section: the pages stay.
        r.setSection(Section::live());
        r.push(Destination::session("x"));
        // A paused session is treated like a live one: it opens in the live section, not in
        // history.
        r.open("/sessions/p1", sample::session("p1", SessionState::paused));
        // The one page is x, pushed before; the section did not change, so the stack was kept.
        QCOMPARE(r.path().size(), 1);
        QCOMPARE(r.liveSessionId(), QString("p1"));
    }

    void resetGoesHome() {
        // All four values are moved away from their defaults first, so one that reset() forgot
        // would show.
        Router r;
        r.setSection(Section::earnings());
        r.push(Destination::session("a"));
        r.setShowNewSession(true);
        r.setLiveSessionId(QString("s"));
        r.reset();
        QVERIFY(r.section() == Section::home());
        QVERIFY(r.path().isEmpty() && !r.showNewSession() && !r.liveSessionId());
    }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
