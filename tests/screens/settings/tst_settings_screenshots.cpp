// Every settings page and the venue page drawn in light and dark into PNG
// files under the build folder, for people to look at.

#include "Barriers.h"
#include "ScreenTestKit.h"
#include "app/MainWindow.h"
#include "screens/settings/BlockedFansView.h"
#include "screens/settings/SettingsPageView.h"
#include "screens/settings/VenueDetailView.h"
#include "screens/settings/VenuesSettingsView.h"
#include "ui/LoadView.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using SPage = Router::SettingsPage;

// Renders the settings pages and the venue page as live widgets and saves them as PNG files named
// after the test or its data row. Each drawing test sets the application palette, builds a
// ScreenTestKit and a view on it, shows the view, waits for its data and pictures, and hands it to
// save as the last step. The tests share m_folder, which initTestCase fills before the first of
// them runs. The pictures are compared with nothing: a test fails when a page does not load or a
// file cannot be written.
class TestSettingsScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void notificationStates_data();
    void notificationStates();
    void venue_data();
    void venue();
    void inTheWindow();

private:
    void save(QWidget& widget, const QString& name);
    QString m_folder;
};

// Qt Test calls this once before the other slots. mkpath also succeeds when the folder is already
// there, so a second run writes over the pictures of the first.
void TestSettingsScreenshots::initTestCase() {
    m_folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QVERIFY(QDir().mkpath(m_folder));
}

// A failing QVERIFY returns from save but not from its caller, which is why the tests call save
// last, with nothing after it that relies on the file.
void TestSettingsScreenshots::save(QWidget& widget, const QString& name) {
    const QPixmap picture = widget.grab();
    const QString path = m_folder + "/" + name + ".png";
    QVERIFY(picture.save(path));
    qInfo("%s", qPrintable(path));
}

void TestSettingsScreenshots::pages_data() {
    QTest::addColumn<SPage>("page");
    QTest::addColumn<bool>("dark");
    const QList<std::pair<SPage, QString>> pages{
        {SPage::notifications, "notifications"},
        {SPage::venues, "venues"},
        {SPage::blockedFans, "blocked-fans"},
        {SPage::account, "account"},
        {SPage::terms, "terms"},
        {SPage::deleteAccount, "delete-account"},
    };
    // Six pages in two palettes give twelve rows. The row tag doubles as the file name, so two
    // rows with the same tag would overwrite one picture.
    for (const auto& [page, name] : pages) {
        QTest::newRow(qPrintable("settings-" + name + "-light")) << page << false;
        QTest::newRow(qPrintable("settings-" + name + "-dark")) << page << true;
    }
}

void TestSettingsScreenshots::pages() {
    QFETCH(SPage, page);
    QFETCH(bool, dark);
    // The palette belongs to the application and outlives a row, so it is set afresh before any
    // widget is built. Events already posted are delivered here rather than in the middle of the
    // drawing.
    QApplication::setPalette(Theme::standardPalette(dark));
    QCoreApplication::sendPostedEvents();
    ScreenTestKit kit;
    SettingsPageView view(kit.context, page);
    view.resize(884, 720);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Not every page has to hold a LoadView; one without it skips this wait and goes on to the
    // picture barrier.
    if (auto* load = view.pageView()->findChild<LoadView*>())
        QTRY_COMPARE(load->state(), LoadView::State::loaded);
    if (page == SPage::deleteAccount)
        view.pageView()->findChild<QLineEdit*>()->setText("DELETE");
    // grab paints the widget as it is at that moment, so a picture that arrived later would be
    // absent from the file.
    QVERIFY(waitForPictures(kit));
    save(view, QTest::currentDataTag());
}

void TestSettingsScreenshots::notificationStates_data() {
    QTest::addColumn<AuthorizationStatus>("status");
    QTest::addColumn<bool>("dark");
    QTest::newRow("settings-notifications-on-light") << AuthorizationStatus::authorized << false;
    QTest::newRow("settings-notifications-off-dark") << AuthorizationStatus::denied << true;
}

void TestSettingsScreenshots::notificationStates() {
    QFETCH(AuthorizationStatus, status);
    QFETCH(bool, dark);
    QApplication::setPalette(Theme::standardPalette(dark));
    QCoreApplication::sendPostedEvents();
    ScreenTestKit kit;
    // The order matters: the status is set, then read and awaited through kit.push, and the page
    // is built last, so it starts from the status of this row.
    kit.notifications.status = status;
    QVERIFY(await(kit.push->refreshAuthorization()).ok());
    SettingsPageView view(kit.context, SPage::notifications);
    view.resize(884, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(waitForPictures(kit));
    save(view, QTest::currentDataTag());
}

void TestSettingsScreenshots::venue_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("venue-detail-light") << false;
    QTest::newRow("venue-detail-dark") << true;
}

void TestSettingsScreenshots::venue() {
    QFETCH(bool, dark);
    QApplication::setPalette(Theme::standardPalette(dark));
    QCoreApplication::sendPostedEvents();
    ScreenTestKit kit;
    VenueDetailView view(kit.context, Fixture::loungeVenue);
    view.resize(884, 720);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The venue and the performances reach the page separately, so the test waits for both before
    // it draws.
    QTRY_VERIFY(view.venue().has_value());
    QTRY_COMPARE(view.loadView()->state(), LoadView::State::loaded);
    QVERIFY(waitForPictures(kit));
    save(view, QTest::currentDataTag());
}

void TestSettingsScreenshots::inTheWindow() {
    QApplication::setPalette(Theme::standardPalette(false));
    QCoreApplication::sendPostedEvents();
    ScreenTestKit kit;
    MainWindow window(kit.context);
    kit.router->setSection(Router::Section::settings(SPage::venues));
    kit.router->push(Router::Destination::venue(Fixture::rooftopVenue));
    window.resize(1120, 760);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The cast gives null when the window shows some other screen. The check below then ends the
    // test before the pointer is used.
    auto* venue = qobject_cast<VenueDetailView*>(window.currentScreen());
    QVERIFY(venue);
    QTRY_COMPARE(venue->loadView()->state(), LoadView::State::loaded);
    QTRY_VERIFY(venue->venue().has_value());
    QVERIFY(waitForPictures(kit));
    save(window, "window-venue-detail-light");
}

QTEST_MAIN(TestSettingsScreenshots)
#include "tst_settings_screenshots.moc"
