// The settings pages inside the real window: deleting the account hands the
// window over to the deleted-account screen that already exists.

#include "ScreenTestKit.h"
#include "app/AccountScreens.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "screens/account/AccountDeletedView.h"
#include "screens/settings/DeleteAccountView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using Kind = AuthModel::State::Kind;

// Follows one account deletion from the settings page to the screen that takes the window's place.
// The kit starts with a ready account, the router opens the delete page, and the test types the
// confirmation word and clicks as a user would. After that the root view swaps its screen, and the
// model and the cache are checked for what is left.
class TestSettingsInWindow : public QObject {
    Q_OBJECT

private slots:
    void deletionShowsTheDeletedScreen() {
        ScreenTestKit kit;
        QCOMPARE(kit.auth->state().kind(), Kind::ready);
        RootView root(kit.context, &accountScreenFor);
        root.resize(1120, 760);
        root.show();
        QVERIFY(qobject_cast<MainWindow*>(root.screen()));
        kit.router->setSection(Router::Section::settings(Router::SettingsPage::deleteAccount));
        auto* page = root.screen()->findChild<DeleteAccountView*>();
        QVERIFY(page);
        page->field()->setText("DELETE");
        page->deleteButton()->click();
        QTRY_VERIFY(qobject_cast<AccountDeletedView*>(root.screen()));
        QCOMPARE(kit.auth->state().kind(), Kind::deleted);
        QCOMPARE(kit.auth->state().exportEmail().value_or(QString()), "keza.uwase@example.com");
        // Plain checks, not waiting ones: both cache entries must already be gone when the deleted
        // screen appears.
        QVERIFY(!kit.h.cache.read<Performer>("performer"));
        QVERIFY(!kit.h.cache.read<Account>("account"));
    }
};

QTEST_MAIN(TestSettingsInWindow)
#include "tst_settings_in_window.moc"
