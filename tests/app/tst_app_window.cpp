// The application window: its menus and its root view over the shared objects.

#include "AppFixture.h"
#include "app/AppCommands.h"
#include "app/AppWindow.h"
#include "app/RootView.h"
#include "screens/account/SignInView.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// Drives a real AppWindow and its AppCommands over the fixture's shared objects and reads the
// result from menus, router and recorded requests. Tests that need an account leave the fixture
// unbuilt, fill the cache and then build, so the account is there from the start. CommandRig plays
// the application: its commands open or raise one window on demand. Menus are compared as the
// texts of their visible entries, with "-" for a separator, so a hidden command simply drops out
// of the list.
QStringList titles(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

// Separators are left out, so the list lines up with titles() less its "-" entries. An entry
// without a shortcut would add an empty string.
QStringList shortcuts(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->isVisible() && !a->isSeparator())
            out << a->shortcut().toString();
    }
    return out;
}

/// Signs in and caches a ready account, as a previous run would have left it.
void cacheReadyAccount(AppFixture& f) {
    f.h.signIn();
    AuthModel warmUp(f.h.api.get(), &f.h.cache);
    QVERIFY(await(warmUp.reload()).ok());
}

/// The commands with a window that opens on demand, as the application has them.
struct CommandRig {
    explicit CommandRig(AppFixture& f)
        : commands(f.context, [this, &f] {
              // Counts calls, not windows: a command that raises a window already open also adds
              // one.
              ++opens;
              // The pointer clears itself when a closed window is deleted, so the next command
              // builds a new one.
              if (!window)
                  window = new AppWindow(f.context, &commands);
              bringWindowForward(window);
          }) {
        // Addresses are collected here instead of reaching the desktop's browser.
        commands.setUrlOpener([this](const QUrl& url) { opened << url; });
    }
    // The window holds a pointer to commands, so it has to go before the members are destroyed.
    ~CommandRig() { delete window.data(); }

    AppCommands commands;
    QPointer<AppWindow> window;
    int opens = 0;
    QList<QUrl> opened;
};

} // namespace

class TestAppWindow : public QObject {
    Q_OBJECT

private slots:
    void windowHoldsTheRootViewAndTheFileMenu() {
        AppFixture f;
        // On the heap because closing deletes the window. The null commands leave File with just
        // the entries the window provides itself.
        QPointer<AppWindow> window = new AppWindow(f.context, nullptr);
        QCOMPARE(window->objectName(), "main");
        QCOMPARE(window->windowTitle(), "VUNDEL Business");
        QCOMPARE(window->centralWidget(), window->rootView());
        QVERIFY(qobject_cast<SignInView*>(window->rootView()->screen()));
        QVERIFY(window->minimumWidth() >= 920 && window->minimumHeight() >= 620);
        QCOMPARE(titles(window->fileMenu()),
                 QStringList({"Close Window", "-", "Quit VUNDEL Business"}));
        window->show();
        QVERIFY(window->close());
        QTRY_VERIFY(!window); // closing deletes it; the app goes on
    }

    void signedOutOnlyHelpWorks() {
        AppFixture f;
        CommandRig rig(f);
        AppWindow window(f.context, &rig.commands);
        QCOMPARE(titles(window.fileMenu()),
                 QStringList({"Go Live\u2026", "Settings\u2026", "-", "Close Window", "-",
                              "Quit VUNDEL Business"}));
        QCOMPARE(shortcuts(window.fileMenu()),
                 QStringList({"Ctrl+N", "Ctrl+,", "Ctrl+W", "Ctrl+Q"}));
        // Without an account nothing under Go may be enabled; separators are exempt.
        for (QAction* a : window.goMenu()->actions())
            QVERIFY2(a->isSeparator() || !a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!rig.commands.goLive()->isEnabled() && !rig.commands.settings()->isEnabled());
        QCOMPARE(titles(window.helpMenu()),
                 QStringList({"Contact VUNDEL Support", "Privacy Policy"}));
        QVERIFY(rig.commands.support()->isEnabled() && rig.commands.privacy()->isEnabled());
        // The privacy address must be there as soon as trigger returns, while the support page
        // below may come later and is waited for.
        rig.commands.privacy()->trigger();
        QCOMPARE(rig.opened.size(), 1);
        QCOMPARE(rig.opened[0].path(), "/privacy");
        // Without a session the support command still opens the fixed page.
        rig.commands.support()->trigger();
        QTRY_COMPARE(rig.opened.size(), 2);
        QCOMPARE(rig.opened[1].path(), "/support");
    }

    void readyWithALiveSession() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        CommandRig rig(f);
        AppWindow window(f.context, &rig.commands);
        QVERIFY(!f.live->liveSession());
        QVERIFY(rig.commands.goLive()->isEnabled());
        QVERIFY(!rig.commands.liveSession()->isEnabled());
        QVERIFY(!rig.commands.floatingWindow()->isEnabled());
        QVERIFY(await(f.live->refresh()).ok());
        QVERIFY(f.live->liveSession());
        QVERIFY(!rig.commands.goLive()->isEnabled());
        QVERIFY(rig.commands.liveSession()->isEnabled());
        QVERIFY(rig.commands.floatingWindow()->isEnabled());
        QCOMPARE(titles(window.goMenu()),
                 QStringList({"Home", "History", "Earnings", "Live Session", "Floating Window", "-",
                              "Refresh"}));
        QCOMPARE(shortcuts(window.goMenu()),
                 QStringList({"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+L", "Ctrl+Shift+L", "Ctrl+R"}));

        const QString dir = QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots";
        QDir().mkpath(dir);
        // The menu has not been popped up, so it needs its size set before the grab. The pictures
        // are saved, not compared.
        window.goMenu()->adjustSize();
        window.goMenu()->grab().save(dir + "/menu-go.png");
        window.fileMenu()->adjustSize();
        window.fileMenu()->grab().save(dir + "/menu-file.png");

        rig.commands.liveSession()->trigger();
        QVERIFY(f.router->section() == Router::Section::live());
        QCOMPARE(f.router->liveSessionId(), f.live->liveSession()->id);
    }

    void accountThatMayNotGoLive() {
        AppFixture f(false);
        // Set before the account is cached, since the cache takes what the server answers.
        f.h.server.state().performer->insert("can_go_live", false);
        cacheReadyAccount(f);
        f.build();
        CommandRig rig(f);
        AppWindow window(f.context, &rig.commands);
        // Without History, Earnings moves up to Ctrl+2; in the full menu it has Ctrl+3. The
        // numbers follow the visible order and do not belong to an entry.
        QCOMPARE(titles(window.goMenu()), QStringList({"Home", "Earnings", "-", "Refresh"}));
        QCOMPARE(shortcuts(window.goMenu()), QStringList({"Ctrl+1", "Ctrl+2", "Ctrl+R"}));
        QVERIFY(!rig.commands.goLive()->isEnabled());
        // The same account allowed again: the menu grows back at once.
        Performer p = *f.auth->performer();
        p.canGoLive = true;
        f.auth->setPerformer(p);
        QCOMPARE(shortcuts(window.goMenu()),
                 QStringList({"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+L", "Ctrl+Shift+L", "Ctrl+R"}));
    }

    void commandsOpenTheClosedWindow() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        CommandRig rig(f);
        // Starts away from Home, so the section check below proves that the command moved it.
        f.router->setSection(Router::Section::earnings());
        rig.commands.home()->trigger();
        QCOMPARE(rig.opens, 1);
        QVERIFY(rig.window && rig.window->isVisible());
        QVERIFY(f.router->section() == Router::Section::home());
        rig.window->close();
        // Deletion after a close happens in the event loop, hence the wait.
        QTRY_VERIFY(!rig.window);

        rig.commands.goLive()->trigger();
        QCOMPARE(rig.opens, 2);
        QVERIFY(rig.window);
        QVERIFY(f.router->showNewSession());
    }

    // A second start, the tray panel's "Open VUNDEL" and the menu commands all come here.
    void minimisedWindowComesBack_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("directly") << "";
        QTest::newRow("Home") << "home";
        QTest::newRow("Go Live") << "goLive";
        QTest::newRow("Settings") << "settings";
    }

    void minimisedWindowComesBack() {
        QFETCH(QString, command);
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        CommandRig rig(f);
        rig.commands.home()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window));
        rig.window->showMinimized();
        QTRY_VERIFY(rig.window->isMinimized());
        if (command.isEmpty())
            bringWindowForward(rig.window);
        else if (command == "home")
            rig.commands.home()->trigger();
        else if (command == "goLive")
            rig.commands.goLive()->trigger();
        else
            rig.commands.settings()->trigger();
        // A minimised window still counts as visible in Qt, so both checks are needed. Activation
        // is up to the window system and is waited for.
        QVERIFY(rig.window->isVisible());
        QVERIFY(!rig.window->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), rig.window.data());
    }

    void settingsKeepsTheAccountPagesPushed() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        CommandRig rig(f);
        const auto account = Router::Section::settings(Router::SettingsPage::account);
        f.router->setSection(account);
        f.router->push(Router::Destination::settings(Router::SettingsPage::terms));
        // Already in the account section, so the pushed terms page stays. From History the same
        // command switches to the account section and drops the pushed session page.
        rig.commands.settings()->trigger();
        QCOMPARE(f.router->path().size(), 1);
        f.router->setSection(Router::Section::history());
        f.router->push(Router::Destination::session("ses_x"));
        rig.commands.settings()->trigger();
        QVERIFY(f.router->section() == account);
        QVERIFY(f.router->path().isEmpty());
    }

    void panelCommands() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        CommandRig rig(f);
        int floating = 0;
        int tray = 0;
        rig.commands.setShowFloatingPanel([&] { ++floating; });
        // The floating command is enabled only once a live session is known.
        QVERIFY(await(f.live->refresh()).ok());
        rig.commands.floatingWindow()->trigger();
        QCOMPARE(floating, 1);
        QCOMPARE(rig.opens, 0); // the floating panel needs no main window

        // Where a tray exists the panel command stays out of the menu.
        QVERIFY(!rig.commands.trayPanel()->isVisible());
        rig.commands.setShowTrayPanel([&] { ++tray; });
        QVERIFY(rig.commands.trayPanel()->isVisible());
        QVERIFY(rig.commands.trayPanel()->isEnabled());
        rig.commands.trayPanel()->trigger();
        QCOMPARE(tray, 1);
    }

    void refreshReloadsEverythingOnce() {
        AppFixture f(false);
        cacheReadyAccount(f);
        f.build();
        CommandRig rig(f);
        // Forgets the requests made while the account was cached, so the counts below belong to
        // the refresh.
        f.h.server.clearRequests();
        const qint64 tick = f.connectivity.refreshTick();
        rig.commands.refresh()->trigger();
        QCOMPARE(f.connectivity.refreshTick(), tick + 1);
        QTRY_COMPARE(f.h.requestCount("GET", "/api/v1/sessions"), 1);
        // Compared without waiting: the account request must already be out when the sessions
        // request is seen. A second one by then would make 2 and fail.
        QCOMPARE(f.h.requestCount("GET", "/api/v1/account/me"), 1);
        QTRY_COMPARE(f.h.requestCount("GET", "/api/v1/performers/me/earnings"), 1);
    }
};

QTEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
