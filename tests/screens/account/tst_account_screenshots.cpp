// Every account screen drawn at the main window's size into PNG files under
// the build folder, for people to look at.

#include "AccountTestContext.h"
#include "screens/account/AccountDeletedView.h"
#include "screens/account/OnboardingPanel.h"
#include "screens/account/PendingView.h"
#include "screens/account/RegisterView.h"
#include "screens/account/RejectedView.h"
#include "screens/account/SignInForm.h"
#include "screens/account/SignInView.h"
#include "screens/account/SuspendedView.h"
#include "screens/account/TermsDocument.h"
#include "screens/account/TermsReader.h"
#include "screens/account/TermsView.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

class TestAccountScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signIn_data();
    void signIn();
    void signInCodeStep();
    void terms();
    void termsReader();
    void termsLinkFocused_data();
    void termsLinkFocused();
    void registration();
    void statusScreens();

private:
    void save(QWidget& widget, const QString& name, const QSize& size = QSize(1120, 760));
    QString m_folder;
};

// mkpath also succeeds when the folder is already there, so a second run writes over the earlier
// pictures.
void TestAccountScreenshots::initTestCase() {
    m_folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QVERIFY(QDir().mkpath(m_folder));
}

// The name becomes the file name without its ending, so two calls with the same name leave only
// the later picture.
void TestAccountScreenshots::save(QWidget& widget, const QString& name, const QSize& size) {
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Layouts and polish wait in the event queue; a loading screen stays loading.
    QCoreApplication::sendPostedEvents();
    const QPixmap picture = widget.grab();
    // Fails when the widget's minimum size is larger than the size asked for, since resize stops
    // at the minimum. The pixmap counts device pixels, so this also expects a scale of 1: at 2, a
    // 1120 by 760 widget would give 2240 by 1520.
    QCOMPARE(picture.size(), size);
    const QString path = m_folder + "/" + name + ".png";
    QVERIFY(picture.save(path));
    qInfo("%s", qPrintable(path));
}

// The row names double as file names, because signIn passes the current data tag to save.
void TestAccountScreenshots::signIn_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("sign-in-go-live") << 0;
    QTest::newRow("sign-in-gifts") << 1;
    QTest::newRow("sign-in-payout") << 2;
}

void TestAccountScreenshots::signIn() {
    QFETCH(int, page);
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInView view(accountContext(kit));
    view.onboarding()->setPage(page);
    save(view, QTest::currentDataTag());
}

void TestAccountScreenshots::signInCodeStep() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInView view(accountContext(kit));
    view.form()->emailField()->setText("keza.uwase@example.com");
    QVERIFY(await(view.form()->sendCode()).ok());
    view.form()->codeField()->insert("654321");
    // Nothing is clicked to send the six digits. The wait lets the work they set off finish before
    // two more digits go in, so the picture is not taken half way through a check.
    QTRY_VERIFY(!view.form()->isBusy());
    view.form()->codeField()->insert("12");
    save(view, "sign-in-code-step-wrong-code");
}

void TestAccountScreenshots::terms() {
    ScreenTestKit kit;
    // The performer has accepted an older version than the current one, which is the state the
    // terms gate is for.
    kit.reshapePerformer("terms", QJsonObject{{"current_version", Fixture::termsVersion},
                                              {"accepted_version", Fixture::outdatedTermsVersion},
                                              {"acceptance_required", true}});
    // Queued before the view exists, so the view's own first request for the terms is the one held
    // back. Without the delay the answer could arrive before the loading picture is taken.
    kit.h.server.delayNext("GET", "/api/v1/legal/performer-terms", 1, 400);
    TermsView view(accountContext(kit));
    save(view, "terms-gate-loading");
    QTRY_VERIFY(view.terms().isLoaded());
    save(view, "terms-gate");
    // Everything fits: the page does not scroll.
    QCOMPARE(view.findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);
    // The version moves on after the view has loaded its terms, so accept goes out for a text that
    // is no longer current. The call still ends with ok, which tells that it ran to its end and
    // not that the service agreed.
    kit.h.server.state().terms.insert("version", "2025.3");
    QVERIFY(await(view.accept()).ok());
    save(view, "terms-gate-outdated");
}

void TestAccountScreenshots::termsReader() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.resize(1120, 760);
    view.show();
    // The sheet is opened only once there is a loaded document to put in it.
    QTRY_VERIFY(view.terms().isLoaded());
    QSignalSpy shown(&view, &RegisterView::termsShown);
    view.showTerms();
    QCOMPARE(shown.size(), 1);
    // The signal carries the sheet as a plain QWidget pointer, so it is cast back to reach the
    // reader. It is read without waiting, which means showTerms has to emit before it returns.
    auto* sheet = qobject_cast<TermsReader*>(shown[0][0].value<QWidget*>());
    QVERIFY(sheet);
    save(*sheet, "terms-reader", QSize(TermsReader::kWidth, TermsReader::kHeight));
    sheet->close();
}

void TestAccountScreenshots::termsLinkFocused_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The sheet read by keyboard: Tab into the document, then to its link.
void TestAccountScreenshots::termsLinkFocused() {
    QFETCH(bool, dark);
    QApplication::setPalette(Theme::standardPalette(dark));
    // The palette belongs to the whole application. The guard puts the light one back on every way
    // out, including the early return of a failed check, so the dark row does not colour later
    // pictures.
    const auto restore =
        qScopeGuard([] { QApplication::setPalette(Theme::standardPalette(false)); });
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    QWidget window;
    window.resize(1120, 760);
    window.show();
    // The window is the sheet's parent and owns it, so the sheet is never deleted here.
    auto* sheet = new TermsReader(
        PerformerTerms{"2025.2", "2025-02-01", "",
                       "# Terms\n\nRead [the help pages](https://vundel.rw/help) first, "
                       "then write to [support](mailto:help@vundel.rw) with any question "
                       "about **fees** or [withdrawals](https://vundel.rw/withdrawals).\n\n"
                       "A [file link](file:///etc/passwd) stays text."},
        accountContext(kit).openUrl, &window);
    sheet->open();
    // Keyboard focus needs an active window; without this wait the Tab presses below might start
    // from the wrong place.
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    sheet->agreeButton()->setFocus();
    QTest::keyClick(sheet->agreeButton(), Qt::Key_Tab);
    QTest::keyClick(sheet->document(), Qt::Key_Tab);
    QTest::keyClick(sheet->document(), Qt::Key_Tab);
    // The first Tab goes from the button into the document and the next two step through its
    // links, 0 and then 1. Counted from 0, link 1 is the mail link to support.
    QCOMPARE(sheet->document()->focusedLink(), 1);
    save(*sheet, dark ? "terms-reader-link-focused-dark" : "terms-reader-link-focused",
         QSize(TermsReader::kWidth, TermsReader::kHeight));
    sheet->close();
}

void TestAccountScreenshots::registration() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    // The form takes its email from this entry when it is shown, which is why no email is typed
    // further down.
    kit.h.cache.write(QStringLiteral("sign-in-email"), QStringLiteral("keza.uwase@example.com"));
    kit.h.server.delayNext("GET", "/api/v1/legal/performer-terms", 1, 400);
    kit.h.server.delayNext("GET", "/api/v1/business-categories", 1, 400);
    RegisterView view(accountContext(kit));
    save(view, "register-loading");
    QTRY_VERIFY(view.terms().isLoaded() && view.categories().isLoaded());
    // The error is queued for one request only. The first loadCategories meets it, and the second
    // gets the normal answer again.
    kit.h.server.failNextWithError("GET", "/api/v1/business-categories", 1, 503, "down", "x");
    QVERIFY(await(view.loadCategories()).ok());
    save(view, "register-types-failed");
    QVERIFY(await(view.loadCategories()).ok());
    save(view, "register-empty");
    view.fullNameField()->setText("Keza Uwase");
    view.stageNameField()->setText("Keza Live");
    view.phoneField()->setText("078 123 4567");
    view.chooseType("bar");
    view.setAccepted(true);
    // Changed after the form has loaded its terms, so submit sends the older version and the form
    // ends up showing its message about outdated terms.
    kit.h.server.state().terms.insert("version", "2025.3");
    QVERIFY(await(view.submit()).ok());
    save(view, "register-outdated-terms", QSize(1120, 1100));
}

void TestAccountScreenshots::statusScreens() {
    ScreenTestKit kit;
    // The status is set once and the model reloaded once. The four views below are built directly
    // from that same model, and the blocks destroy each view before the next one opens.
    kit.h.server.state().performer->insert("status", "pending");
    QVERIFY(await(kit.auth->reload()).ok());
    {
        PendingView view(accountContext(kit));
        save(view, "status-pending");
    }
    {
        RejectedView view(accountContext(kit));
        save(view, "status-rejected");
    }
    {
        SuspendedView view(accountContext(kit));
        save(view, "status-suspended");
    }
    {
        AccountDeletedView view(accountContext(kit), QString("keza.uwase@example.com"));
        save(view, "status-deleted");
    }
}

QTEST_MAIN(TestAccountScreenshots)
#include "tst_account_screenshots.moc"
