// The registration form: when it may be sent, what it sends, the cached
// business types, the terms and their outdated-version path.

#include "AccountTestContext.h"
#include "Barriers.h"
#include "screens/account/RegisterView.h"
#include "screens/account/TermsReader.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Kind = AuthModel::State::Kind;

class TestRegister : public QObject {
    Q_OBJECT

private slots:
    void canSubmit_data();
    void canSubmit();
    void registrationInput();
    void startsWithTheSignInEmail();
    void typedEmailIsNeverOverwritten();
    void submitButtonFollowsTheFields();
    void bodySent_data();
    void bodySent();
    void outdatedTermsUntickAndReload();
    void rejectedRegistrationKeepsTheFields();
    void typeFooterFollowsTheChoice();
    void cachedCategoriesShowAtOnceAndOffline();
    void offlineWithoutCacheShowsTheFailure();
    void termsSheetAgreeTicksTheToggle();
    void returnSubmitsButNotInTheBio();
    void returnInTheTypeListOnlyPicks();
    void signOutIsNeverDisabled();
};

namespace {

// Compared word for word with what the form shows, so a change of wording there has to be made
// here too.
const QString kOutdated =
    QStringLiteral("The business terms were updated. Read the new version and accept again.");
const QString kRegistration = QStringLiteral("/api/v1/performers/registration");

BusinessCategory bar() {
    return BusinessCategory{"bar", "Bar", true};
}

// A set of fields that passes canSubmit. The table rows change one field each, so a refusal can
// only come from that field.
RegistrationFields complete() {
    RegistrationFields f;
    f.fullName = "Keza Uwase";
    f.stageName = "Keza";
    f.email = "keza@example.com";
    f.phone = "0781234567";
    f.type = bar();
    f.accepted = true;
    f.termsLoaded = true;
    return f;
}

// Waits until neither load is under way. A failed load counts as finished, which the offline tests
// rely on; a test that needs the data has to check isLoaded itself.
void waitForLoads(RegisterView& view) {
    QTRY_VERIFY(!view.terms().isLoading() && !view.categories().isLoading());
}

// The stray spaces and the tab are there on purpose: bodySent expects them gone from the request,
// and rejectedRegistrationKeepsTheFields expects them still in the field. The last line is a
// click, so a second call would take the tick away again.
void fill(RegisterView& view) {
    view.fullNameField()->setText("  Keza Uwase ");
    view.stageNameField()->setText("\tKeza Live ");
    view.emailField()->setText(" Keza@Example.com ");
    view.phoneField()->setText("078 123 4567");
    view.chooseType("bar");
    QTest::mouseClick(view.acceptToggle(), Qt::LeftButton);
}

} // namespace

// The first column names the field to change and the second gives its new value. The rows for
// type, accepted and termsLoaded leave the value empty because canSubmit ignores it for them. The
// row "complete" names no field and so tests the unchanged set.
void TestRegister::canSubmit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("complete") << ""
                              << "" << true;
    // The length is taken after the outer white space is cut: "K" and three spaces are four
    // characters but count as one, and two are needed.
    QTest::newRow("one-letter name and spaces") << "fullName"
                                                << "K   " << false;
    QTest::newRow("two-letter name") << "fullName"
                                     << "Ke" << true;
    QTest::newRow("name of spaces and tabs") << "fullName"
                                             << " \t  \t" << false;
    QTest::newRow("two-letter name in spaces") << "fullName"
                                               << "  Ke \t" << true;
    // An e followed by a combining accent is two code units but one letter to a reader. It is
    // refused, so the length must count whole letters and not QString's size.
    QTest::newRow("one letter with its accent")
        << "fullName" << QString::fromUtf8("e\u0301") << false;
    QTest::newRow("one-letter stage name") << "stageName"
                                           << "K " << false;
    QTest::newRow("email without at sign") << "email"
                                           << "keza.example.com" << false;
    // The form asks for no more than an at sign and leaves the real check of the address to the
    // service.
    QTest::newRow("anything with an at sign") << "email"
                                              << "@" << true;
    QTest::newRow("phone with spaces") << "phone"
                                       << "078 123 4567" << true;
    QTest::newRow("phone with country code") << "phone"
                                             << "+250 781 234 567" << true;
    // Spaces in a phone number are ignored, but hyphens are not, so the same ten digits pass in
    // one form and fail in the other.
    QTest::newRow("phone with hyphens") << "phone"
                                        << "078-123-4567" << false;
    // Nine digits, one fewer than the local number that passes.
    QTest::newRow("phone too short") << "phone"
                                     << "078123456" << false;
    QTest::newRow("no type") << "type"
                             << "" << false;
    QTest::newRow("not accepted") << "accepted"
                                  << "" << false;
    QTest::newRow("terms not loaded") << "termsLoaded"
                                      << "" << false;
}

void TestRegister::canSubmit() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, expected);
    RegistrationFields f = complete();
    if (field == "fullName")
        f.fullName = value;
    else if (field == "stageName")
        f.stageName = value;
    else if (field == "email")
        f.email = value;
    else if (field == "phone")
        f.phone = value;
    else if (field == "type")
        f.type.reset();
    else if (field == "accepted")
        f.accepted = false;
    else if (field == "termsLoaded")
        f.termsLoaded = false;
    QCOMPARE(RegisterView::canSubmit(f), expected);
}

// The outer white space goes from the names, the email and the bio, while the two spaces inside
// the name and the capitals in the email stay. The phone loses white space everywhere, so "+250
// 78\t123 4567" becomes "+250781234567". The terms version is not one of the fields and is passed
// beside them.
void TestRegister::registrationInput() {
    RegistrationFields f = complete();
    f.fullName = " \tKeza  Uwase\t ";
    f.email = "  Keza@Example.COM ";
    f.phone = "+250 78\t123 4567";
    f.stageName = " Keza ";
    f.bio = " \n Jazz at night.\n\n ";
    const RegistrationInput input = RegisterView::registrationInput(f, "2025.2");
    QCOMPARE(input.fullName, "Keza  Uwase");
    QCOMPARE(input.email, "Keza@Example.COM");
    QCOMPARE(input.phone, "+250781234567");
    QCOMPARE(input.stageName, "Keza");
    QCOMPARE(input.category, "bar");
    QCOMPARE(input.bio, QString("Jazz at night."));
    QCOMPARE(input.termsVersion, "2025.2");
    QVERIFY(input.acceptTerms);
    f.bio = " \n\t\n ";
    // The bio is optional: one that is blank after trimming becomes no value, not an empty text,
    // and so stays out of the request.
    QVERIFY(!RegisterView::registrationInput(f, "2025.2").bio);
}

void TestRegister::startsWithTheSignInEmail() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    QCOMPARE(kit.auth->state().kind(), Kind::needsRegistration);
    kit.h.cache.write(QStringLiteral("sign-in-email"), QStringLiteral("keza@example.com"));
    RegisterView view(accountContext(kit));
    // Still empty after construction: the cached email is filled in when the form is shown, so an
    // entry written before that moment is enough.
    QVERIFY(view.emailField()->text().isEmpty());
    view.show();
    QCOMPARE(view.emailField()->text(), "keza@example.com");
}

// The cached address may only go into an empty field. Text put there before the first show stays,
// and so it does when the form is hidden and shown again.
void TestRegister::typedEmailIsNeverOverwritten() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    kit.h.cache.write(QStringLiteral("sign-in-email"), QStringLiteral("keza@example.com"));
    RegisterView view(accountContext(kit));
    view.emailField()->setText("office@bar.rw");
    view.show();
    QCOMPARE(view.emailField()->text(), "office@bar.rw");
    view.hide();
    view.show();
    QCOMPARE(view.emailField()->text(), "office@bar.rw");
}

void TestRegister::submitButtonFollowsTheFields() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    // There is nothing to accept before the terms have loaded, so the toggle starts disabled.
    QVERIFY(!view.acceptToggle()->isEnabled());
    view.show();
    waitForLoads(view);
    QVERIFY(view.acceptToggle()->isEnabled());
    QVERIFY(!view.submitButton()->isEnabled());
    fill(view);
    QVERIFY(view.submitButton()->isEnabled());
    view.phoneField()->setText("078-123-4567");
    QVERIFY(!view.submitButton()->isEnabled());
    // The phone is made valid again first, so that the unknown type alone accounts for the
    // disabled button.
    view.phoneField()->setText("0781234567");
    // A slug that is not in the list clears the earlier choice and does not keep "bar": the picker
    // falls back to its first entry.
    view.chooseType("nobody-knows");
    QVERIFY(!view.submitButton()->isEnabled());
    QCOMPARE(view.typePicker()->currentText(), QString::fromUtf8("Choose…"));
}

// An empty sentBio means that the request must have no "bio" key at all.
void TestRegister::bodySent_data() {
    QTest::addColumn<QString>("bio");
    QTest::addColumn<QString>("sentBio");
    QTest::newRow("blank bio left out") << " \n  \n\t"
                                        << "";
    QTest::newRow("bio trimmed") << "\n  Live jazz every Friday.  \n"
                                 << "Live jazz every Friday.";
}

void TestRegister::bodySent() {
    QFETCH(QString, bio);
    QFETCH(QString, sentBio);
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.show();
    waitForLoads(view);
    fill(view);
    view.bioField()->setPlainText(bio);

    QTest::mouseClick(view.submitButton(), Qt::LeftButton);
    // Checked without waiting: the form must become busy within the click itself, so that a second
    // click finds the button disabled.
    QVERIFY(view.isBusy());
    QVERIFY(!view.submitButton()->isEnabled());
    QTRY_COMPARE(kit.auth->state().kind(), Kind::pending);
    // Waited for separately, because the model may change its state before the form has finished
    // its own work.
    QTRY_VERIFY(!view.isBusy());

    const auto sent = kit.h.server.requestsTo("POST", kRegistration);
    // One click, one request.
    QCOMPARE(sent.size(), 1);
    QJsonObject expected{{"full_name", "Keza Uwase"}, {"email", "Keza@Example.com"},
                         {"phone", "0781234567"},     {"stage_name", "Keza Live"},
                         {"category", "bar"},         {"terms_version", Fixture::termsVersion},
                         {"accept_terms", true}};
    if (!sentBio.isEmpty())
        expected.insert("bio", sentBio);
    // The whole object is compared, so an extra key fails as surely as a missing or wrong one.
    QCOMPARE(sent[0].jsonBody(), expected);
    // The performer from the answer has to reach both the model and the cache.
    QCOMPARE(kit.auth->performer()->stageName, "Keza Live");
    QCOMPARE(kit.h.cache.read<Performer>("performer")->stageName, "Keza Live");
    QVERIFY(view.errorMessage().isEmpty());
}

void TestRegister::outdatedTermsUntickAndReload() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.show();
    waitForLoads(view);
    fill(view);
    // Changed after the form has loaded its terms, so submit still sends the version loaded before
    // and the service turns it down.
    kit.h.server.state().terms.insert("version", "2025.3");

    // The new terms are read right below without a further wait, so submit may only finish after
    // it has loaded them again. Its ok means that it ran to its end; the refusal is in
    // errorMessage.
    QVERIFY(await(view.submit()).ok());
    QCOMPARE(view.errorMessage(), kOutdated);
    QVERIFY(view.errorText()->isVisible());
    QVERIFY(!view.acceptToggle()->isChecked());
    QCOMPARE(view.terms().value()->version, "2025.3");
    QVERIFY(!view.isBusy());
    // Only the missing tick holds the button back. The other fields are kept, which is why ticking
    // again is enough further down.
    QVERIFY(!view.submitButton()->isEnabled());
    QCOMPARE(kit.auth->state().kind(), Kind::needsRegistration);
    // One request from the first show and one from the reload after the refusal.
    QCOMPARE(kit.h.server.requestsTo("GET", "/api/v1/legal/performer-terms").size(), 2);

    // Ticked again, the new version goes through.
    QTest::mouseClick(view.acceptToggle(), Qt::LeftButton);
    QVERIFY(view.submitButton()->isEnabled());
    QVERIFY(await(view.submit()).ok());
    QCOMPARE(kit.auth->state().kind(), Kind::pending);
    QCOMPARE(
        kit.h.server.requestsTo("POST", kRegistration).last().jsonBody().value("terms_version"),
        "2025.3");
}

void TestRegister::rejectedRegistrationKeepsTheFields() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.show();
    waitForLoads(view);
    fill(view);
    // A refusal for a reason other than the terms: the service's own message is shown as it came,
    // the tick stays and the form can be sent again at once.
    kit.h.server.failNextWithError("POST", kRegistration, 1, 422, "invalid_request",
                                   "\"phone\" is not a mobile-money number.");
    QVERIFY(await(view.submit()).ok());
    QCOMPARE(view.errorMessage(), "\"phone\" is not a mobile-money number.");
    QVERIFY(view.acceptToggle()->isChecked());
    // Trimming works on the values sent and leaves the text in the field as it was typed.
    QCOMPARE(view.fullNameField()->text(), "  Keza Uwase ");
    QVERIFY(view.submitButton()->isEnabled());
    QCOMPARE(kit.auth->state().kind(), Kind::needsRegistration);
}

void TestRegister::typeFooterFollowsTheChoice() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.show();
    waitForLoads(view);
    // The first entry is the prompt and the other four are types, so a type's place in the picker
    // is one higher than its place in the list.
    QCOMPARE(view.typePicker()->count(), 5);
    QCOMPARE(view.typePicker()->itemText(0), QString::fromUtf8("Choose…"));
    QCOMPARE(view.typePicker()->itemText(1), "Bar");
    QCOMPARE(view.typePicker()->itemText(3), "Hotel");
    QVERIFY(view.typeFooterLabel()->isHidden());

    view.typePicker()->setCurrentIndex(1);
    // QComboBox sends activated only when a user picks an entry, not from setCurrentIndex, so the
    // test sends it itself to stand for the pick.
    emit view.typePicker()->activated(1);
    QCOMPARE(view.fields().type->slug, "bar");
    QCOMPARE(view.typeFooterLabel()->text(), "You go live, and fans send gifts while you perform.");
    view.chooseType("hotel");
    QCOMPARE(view.typeFooterLabel()->text(),
             "Fans send you gifts with your business code or QR code.");
    // An empty slug takes the choice back: the footer hides and the fields hold no type.
    view.chooseType(QString());
    QVERIFY(view.typeFooterLabel()->isHidden());
    QVERIFY(!view.fields().type);
}

void TestRegister::cachedCategoriesShowAtOnceAndOffline() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    // Written before the view is built, because the view reads the cached list in its constructor.
    kit.h.cache.write(QStringLiteral("business-categories"),
                      QList<BusinessCategory>{bar(), BusinessCategory{"cafe", "Café", false}});
    // Without any answer from the service.
    QUrl dead = kit.h.server.baseUrl();
    // The same host on a port where nothing listens, so requests fail as they would without a
    // connection.
    dead.setPort(closedPort());
    // A second client that shares the kit's tokens, stores and cache, and differs only in its
    // address. It and the model on top are declared before the view, which uses them through
    // pointers and so has to be destroyed first.
    APIClient offline(dead, kit.h.api->auth(), &kit.h.network, &kit.h.store, &kit.h.cache,
                      kit.h.api->tokens());
    AuthModel auth(&offline, &kit.h.cache);
    AccountContext context = accountContext(kit);
    context.auth = &auth;

    RegisterView view(context);
    // Loaded before the view is shown and before any answer could come. The picker then holds the
    // prompt and the two cached types, three entries.
    QVERIFY(view.categories().isLoaded());
    QCOMPARE(view.typePicker()->count(), 3);
    QCOMPARE(view.typePicker()->itemText(2), QString::fromUtf8("Café"));
    view.show();
    waitForLoads(view);
    // The refresh after show has failed, but a failure must not replace a list that is already
    // there.
    QVERIFY(view.categories().isLoaded());
    QCOMPARE(view.categoriesView()->state(), LoadView::State::loaded);
    // Offline terms have nothing to keep: their failure shows.
    QVERIFY(view.terms().isFailed());
    QCOMPARE(view.termsView()->failureMessage(), messages::kCantReach);
}

void TestRegister::offlineWithoutCacheShowsTheFailure() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    QUrl dead = kit.h.server.baseUrl();
    dead.setPort(closedPort());
    APIClient offline(dead, kit.h.api->auth(), &kit.h.network, &kit.h.store, &kit.h.cache,
                      kit.h.api->tokens());
    AuthModel auth(&offline, &kit.h.cache);
    AccountContext context = accountContext(kit);
    context.auth = &auth;
    RegisterView view(context);
    // Without a cached list the view starts out as loading, even before it is shown; the failure
    // appears only after the attempt.
    QVERIFY(view.categories().isLoading());
    view.show();
    waitForLoads(view);
    QCOMPARE(view.categoriesView()->state(), LoadView::State::failed);
    QCOMPARE(view.categoriesView()->failureMessage(), messages::kCantReach);
    QVERIFY(!view.submitButton()->isEnabled());
}

// Agreeing in the sheet has the same effect as ticking the toggle by hand. Opening the sheet alone
// must change nothing, so the toggle is checked before and after the click.
void TestRegister::termsSheetAgreeTicksTheToggle() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.resize(900, 700);
    view.show();
    waitForLoads(view);
    QSignalSpy shown(&view, &RegisterView::termsShown);
    QTest::mouseClick(view.readTermsButton(), Qt::LeftButton);
    QCOMPARE(shown.size(), 1);
    auto* sheet = qobject_cast<TermsReader*>(shown[0][0].value<QWidget*>());
    QVERIFY(sheet);
    // QPointer turns null when its object is deleted, so it can be asked about the sheet after the
    // sheet is gone.
    QPointer<TermsReader> alive(sheet);
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    QVERIFY(!view.acceptToggle()->isChecked());
    QTest::mouseClick(sheet->agreeButton(), Qt::LeftButton);
    QVERIFY(view.acceptToggle()->isChecked());
    // The tick is there at once, but the sheet is deleted later from the event loop, so this is
    // polled.
    QTRY_VERIFY(!alive);
    // Nothing is accepted at the service by the sheet itself.
    QCOMPARE(kit.h.server.requestsTo("POST", kRegistration).size(), 0);
}

void TestRegister::returnSubmitsButNotInTheBio() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    waitForLoads(view);
    // The form is complete before Return is pressed in the bio. The key could therefore submit,
    // and finding the form not busy really shows that it only starts a new line.
    fill(view);
    view.bioField()->setFocus();
    QTest::keyClicks(view.bioField(), "Jazz");
    QTest::keyClick(view.bioField(), Qt::Key_Return);
    QTest::keyClicks(view.bioField(), "nights");
    QCOMPARE(view.bioField()->toPlainText(), "Jazz\nnights");
    QVERIFY(!view.isBusy());

    view.phoneField()->setFocus();
    // The same key in a one-line field sends the form at once, with the line break in the bio
    // kept.
    QTest::keyClick(view.phoneField(), Qt::Key_Return);
    QVERIFY(view.isBusy());
    QTRY_COMPARE(kit.auth->state().kind(), Kind::pending);
    QCOMPARE(kit.h.server.requestsTo("POST", kRegistration)[0].jsonBody().value("bio"),
             "Jazz\nnights");
}

// Return in the open "Business type" list picks the type; it never submits, least of all
// while the button is disabled.
void TestRegister::returnInTheTypeListOnlyPicks() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    waitForLoads(view);
    view.fullNameField()->setText("Keza Uwase");
    view.stageNameField()->setText("Keza Live");
    view.emailField()->setText("keza@example.com");
    view.phoneField()->setText("078 123 4567");
    QComboBox* types = view.typePicker();
    // Index 0 is the prompt, so no type is chosen yet and one step down reaches the first type.
    QCOMPARE(types->currentIndex(), 0);
    QVERIFY(!view.submitButton()->isEnabled());
    types->setFocus();
    types->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    // While the list is open the keyboard belongs to the popup, so the keys are sent to the widget
    // that has the focus there. Sent to the combo box, they would not test the open list.
    QWidget* list = QApplication::focusWidget();
    QVERIFY(list && list->window() == QApplication::activePopupWidget());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(types->currentIndex(), 1);
    // The checks below look for something that must not happen, so the barrier comes first:
    // counted right after the key press, a request still on its way could be missed.
    QVERIFY(serviceBarrier(kit));
    QVERIFY(!view.isBusy());
    QCOMPARE(kit.h.server.requestsTo("POST", kRegistration).size(), 0);
}

void TestRegister::signOutIsNeverDisabled() {
    ScreenTestKit kit(ScreenTestKit::Start::signedIn, Fixture::Kind::newcomer);
    RegisterView view(accountContext(kit));
    view.show();
    waitForLoads(view);
    fill(view);
    // Holds the answer back long enough for the sign-out to happen while the registration is still
    // under way.
    kit.h.server.delayNext("POST", kRegistration, 1, 300);
    // Started and not awaited, because the test has to act in the middle of it.
    auto submitting = start(view.submit());
    QVERIFY(view.isBusy());
    QVERIFY(view.signOutButton()->isEnabled());
    QTest::mouseClick(view.signOutButton(), Qt::LeftButton);
    QTRY_COMPARE(kit.auth->state().kind(), Kind::signedOut);
    // The late submit must come to its end before the last checks. Without this wait they would
    // pass simply because the answer had not arrived yet.
    QVERIFY(waitFor(submitting));
    // The answer came after sign-out: nothing of it is kept.
    QCOMPARE(kit.auth->state().kind(), Kind::signedOut);
    QVERIFY(!kit.auth->performer());
    QVERIFY(!kit.h.cache.read<Performer>("performer"));
}

QTEST_MAIN(TestRegister)
#include "tst_register.moc"
