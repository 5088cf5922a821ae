// The sign-in form against the stand-in: both steps, the code filter, the
// busy and disabled rules, and a sign-in that ends with the account ready.

#include "AccountTestContext.h"
#include "screens/account/OnboardingPanel.h"
#include "screens/account/SignInForm.h"
#include "screens/account/SignInView.h"
#include "ui/ErrorText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using Kind = AuthModel::State::Kind;

// Signed-out tests of the sign-in form. Each test that needs a form builds its own ScreenTestKit
// and hands it to the form through accountContext(); the kit is declared first, so the form is
// destroyed before the objects it uses. Tests act through real widgets or call the form's methods,
// then compare three things: what the form shows, which requests the test server recorded, and the
// auth state. Tests of the second step get there through reachCodeStep().
class TestSignIn : public QObject {
    Q_OBJECT

private slots:
    void filteredCode_data();
    void filteredCode();
    void startsInTheEmailStep();
    void emailStepSendsTheCode();
    void emptyEmailDoesNothingOnReturn();
    void spacesOnlyEmailIsRefusedByTheClient();
    void pastedCodeVerifiesByItself_data();
    void pastedCodeVerifiesByItself();
    void lettersAndSeventhDigitAreDropped();
    void wrongCodeEmptiesTheField();
    void busyDisablesTheButtons();
    void useAnotherEmailKeepsTheAddress();
    void newCodeKeepsTheCodeStep();
    void viewPutsTheFormBesideTheOnboarding();

private:
    // A failed QVERIFY in here returns from this helper alone. The calling test is marked as
    // failed but still runs its next lines.
    static void reachCodeStep(SignInForm& form, ScreenTestKit& kit);
};

namespace {
// Lower case on purpose: emailStepSendsTheCode types mixed case with spaces around it and expects
// this form in the request.
const QString kEmail = QStringLiteral("keza.uwase@example.com");
const QString kWrongCode =
    QStringLiteral("That code didn\u2019t work. Check it or ask for a new one.");
const QString kRequestOtp = QStringLiteral("/auth/native/public/request-otp");
const QString kVerifyOtp = QStringLiteral("/auth/native/public/verify-otp");
} // namespace

void TestSignIn::reachCodeStep(SignInForm& form, ScreenTestKit& kit) {
    form.emailField()->setText(kEmail);
    QVERIFY(await(form.sendCode()).ok());
    QVERIFY(form.codeSent());
    // Forgets the request that got the form here, so the counts in the tests start at zero.
    // Without this, busyDisablesTheButtons would find two code requests instead of one.
    kit.h.server.clearRequests();
}

// Qt Test pairs this with filteredCode() by the _data suffix and runs that slot once per row. The
// column names must match the QFETCH variables there.
void TestSignIn::filteredCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "123456"
                           << "123456";
    QTest::newRow("two groups with a space") << "123 456"
                                             << "123456";
    QTest::newRow("two groups with a hyphen") << "123-456"
                                              << "123456";
    // The cut is made at the end: the first six digits stay and the seventh goes.
    QTest::newRow("seventh digit") << "1234567"
                                   << "123456";
    // Letters are dropped one by one wherever they stand, and a result shorter than six digits is
    // kept as it is.
    QTest::newRow("letters") << "a1b2c3"
                             << "123";
    QTest::newRow("empty") << ""
                           << "";
    // Other scripts' digits come out as ASCII, so the code can be compared and sent in one form.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣٤٥٦") << "123456";
    QTest::newRow("full-width digits") << QString::fromUtf8("１２３") << "123";
    // Each of these digits takes two UTF-16 units in a QString, six units for three digits. A
    // filter that looked at single QChars would see surrogates and drop them.
    QTest::newRow("digits beyond the BMP") << QString::fromUtf8("𝟏𝟐𝟑") << "123";
    // These characters have a numeric value but are not decimal digits, so a test for "is a
    // number" would be too wide.
    QTest::newRow("numbers that are no digits") << QString::fromUtf8("½²³Ⅻ") << "";
}

void TestSignIn::filteredCode() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(SignInForm::filteredCode(typed), kept);
}

void TestSignIn::startsInTheEmailStep() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    // isVisible() is true only once the window is shown. Without this the check on the email field
    // would fail and the "not visible" checks would prove nothing.
    form.show();
    QCOMPARE(form.titleLabel()->text(), "Sign in");
    QCOMPARE(form.mainButton()->text(), "Email me a code");
    QCOMPARE(form.hintLabel()->text(), QString::fromUtf8("We’ll email you a 6-digit code."));
    QVERIFY(form.emailField()->isVisible());
    QVERIFY(!form.codeField()->isVisible());
    QVERIFY(!form.useAnotherEmailButton()->isVisible());
    QVERIFY(!form.mainButton()->isEnabled());
    QVERIFY(!form.errorText()->isVisible());
    QCOMPARE(form.focus(), SignInForm::Field::email);
}

void TestSignIn::emailStepSendsTheCode() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    QTest::keyClicks(form.emailField(), QStringLiteral("  Keza.Uwase@Example.com "));
    QVERIFY(form.mainButton()->isEnabled());
    QTest::mouseClick(form.mainButton(), Qt::LeftButton);
    // The click only starts the request; QTRY_VERIFY runs the event loop until the answer has
    // moved the form on. The next line does not wait, so the busy state has to be over by the time
    // the code step shows.
    QTRY_VERIFY(form.codeSent());
    QVERIFY(!form.isBusy());

    const auto sent = kit.h.server.requestsTo("POST", kRequestOtp);
    // Compared before sent[0] is read: a failed QCOMPARE leaves the test, so the index is not
    // reached on an empty list.
    QCOMPARE(sent.size(), 1);
    // The address goes out trimmed and in lower case, while the hint below repeats it trimmed but
    // in the case the user typed.
    QCOMPARE(sent[0].jsonBody().value("email").toString(), kEmail);
    QCOMPARE(form.titleLabel()->text(), "Check your email");
    QCOMPARE(form.mainButton()->text(), "Sign in");
    QCOMPARE(form.hintLabel()->text(), "We sent a 6-digit code to Keza.Uwase@Example.com.");
    QVERIFY(form.codeField()->isVisible());
    QVERIFY(!form.emailField()->isVisible());
    QVERIFY(form.useAnotherEmailButton()->isVisible());
    QVERIFY(form.newCodeButton()->isVisible());
    QCOMPARE(form.codeField()->placeholderText(), "123456");
    QCOMPARE(form.focus(), SignInForm::Field::code);
    // Nothing typed yet: nothing to check.
    QVERIFY(!form.mainButton()->isEnabled());
}

void TestSignIn::emptyEmailDoesNothingOnReturn() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    QTest::keyClick(form.emailField(), Qt::Key_Return);
    QVERIFY(!form.isBusy());
    QVERIFY(!form.codeSent());
    // ok() says that the task ran to its end, not that a code was sent: called directly with an
    // empty field, it finishes without a request.
    QVERIFY(await(form.sendCode()).ok());
    QCOMPARE(kit.h.server.requests().size(), 0);
}

void TestSignIn::spacesOnlyEmailIsRefusedByTheClient() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    form.emailField()->setText(QStringLiteral("   "));
    // The button looks at the raw text, so three spaces enable it. The refusal comes on
    // submitting, before a request is made.
    QVERIFY(form.mainButton()->isEnabled());
    QTest::keyClick(form.emailField(), Qt::Key_Return);
    QTRY_VERIFY(!form.isBusy());
    QCOMPARE(form.errorMessage(), "Enter a valid email address.");
    QVERIFY(form.errorText()->isVisible());
    QVERIFY(!form.codeSent());
    // The field keeps what was typed; trimming applies to the address that is checked, not to the
    // text on screen.
    QCOMPARE(form.emailField()->text(), "   ");
    QCOMPARE(kit.h.server.requests().size(), 0);
}

void TestSignIn::pastedCodeVerifiesByItself_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("space between the groups") << "123 456";
    QTest::newRow("hyphen between the groups") << "123-456";
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣ ٤٥٦");
}

void TestSignIn::pastedCodeVerifiesByItself() {
    QFETCH(QString, pasted);
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    reachCodeStep(form, kit);

    // insert() adds the whole text in one change, as a paste does. "123 456" has seven characters,
    // so a six-character limit on the field itself would cut the 6 before the filter could drop
    // the space.
    form.codeField()->insert(pasted);
    QCOMPARE(form.code(), "123456");
    // Nothing was clicked: the sixth digit starts the check within the same call.
    QVERIFY(form.isBusy());
    QTRY_COMPARE(kit.auth->state().kind(), Kind::ready);
    QTRY_VERIFY(!form.isBusy());

    const auto verified = kit.h.server.requestsTo("POST", kVerifyOtp);
    QCOMPARE(verified.size(), 1);
    QCOMPARE(verified[0].jsonBody().value("otp").toString(), "123456");
    QVERIFY(kit.h.api->isSignedIn());
    // A successful sign-in leaves the address in the cache under this key.
    QCOMPARE(kit.h.cache.read<QString>("sign-in-email"), kEmail);
    QVERIFY(form.errorMessage().isEmpty());
}

void TestSignIn::lettersAndSeventhDigitAreDropped() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    reachCodeStep(form, kit);
    // The wrong code keeps the form on screen, so the last key can be watched.
    QTest::keyClicks(form.codeField(), QStringLiteral("6x5y4z3"));
    // Four of the seven keys are digits, so the code is still two short and the button stays
    // disabled.
    QCOMPARE(form.code(), "6543");
    QVERIFY(!form.mainButton()->isEnabled());
    QTest::keyClicks(form.codeField(), QStringLiteral("21"));
    QCOMPARE(form.code(), "654321");
    QTest::keyClicks(form.codeField(), QStringLiteral("9"));
    // Read without waiting, so the failed check has not yet emptied the field. The 9 must neither
    // change the code nor start a second check, which the count of one below confirms.
    QCOMPARE(form.code(), "654321");
    QTRY_VERIFY(!form.isBusy());
    QCOMPARE(kit.h.server.requestsTo("POST", kVerifyOtp).size(), 1);
}

void TestSignIn::wrongCodeEmptiesTheField() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    reachCodeStep(form, kit);
    form.codeField()->insert(QStringLiteral("654 321"));
    QTRY_VERIFY(!form.isBusy());

    QCOMPARE(form.errorMessage(), kWrongCode);
    QVERIFY(form.errorText()->isVisible());
    // An emptied field lets the next six digits start a check again without deleting the old ones
    // first.
    QCOMPARE(form.code(), "");
    QVERIFY(form.codeSent());
    QVERIFY(!form.mainButton()->isEnabled());
    QCOMPARE(kit.auth->state().kind(), Kind::signedOut);

    // Six digits again check at once, and the error goes when the check starts.
    form.codeField()->insert(QStringLiteral("123456"));
    QVERIFY(form.errorMessage().isEmpty());
    QTRY_COMPARE(kit.auth->state().kind(), Kind::ready);
}

void TestSignIn::busyDisablesTheButtons() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    reachCodeStep(form, kit);
    // Holds the next answer back, so the busy state lasts long enough for the checks below to see
    // it.
    kit.h.server.delayNext("POST", kRequestOtp, 1, 300);

    QTest::mouseClick(form.newCodeButton(), Qt::LeftButton);
    QVERIFY(form.isBusy());
    QVERIFY(!form.mainButton()->isEnabled());
    QVERIFY(!form.useAnotherEmailButton()->isEnabled());
    QVERIFY(!form.newCodeButton()->isEnabled());
    // A second start while the first runs returns at once.
    QVERIFY(await(form.sendCode()).ok());
    // Called directly, past the disabled button: the form itself has to turn down a second start.
    // The two counts below show that neither call reached the server.
    form.submit();
    QTRY_VERIFY(!form.isBusy());

    QCOMPARE(kit.h.server.requestsTo("POST", kRequestOtp).size(), 1);
    QCOMPARE(kit.h.server.requestsTo("POST", kVerifyOtp).size(), 0);
    // The main button is left out here because the code is empty, which disables it even when the
    // form is idle.
    QVERIFY(form.useAnotherEmailButton()->isEnabled());
    QVERIFY(form.newCodeButton()->isEnabled());
}

void TestSignIn::useAnotherEmailKeepsTheAddress() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    reachCodeStep(form, kit);
    form.codeField()->insert(QStringLiteral("000000"));
    QTRY_VERIFY(!form.isBusy());
    QCOMPARE(form.errorMessage(), kWrongCode);
    // Leaves both an error and a half-typed code behind, so the step back has something to clear.
    form.codeField()->insert(QStringLiteral("12"));

    QTest::mouseClick(form.useAnotherEmailButton(), Qt::LeftButton);
    QVERIFY(!form.codeSent());
    QCOMPARE(form.email(), kEmail);
    QCOMPARE(form.code(), "");
    QVERIFY(form.errorMessage().isEmpty());
    QCOMPARE(form.focus(), SignInForm::Field::email);
    QCOMPARE(form.titleLabel()->text(), "Sign in");
    QCOMPARE(form.mainButton()->text(), "Email me a code");
    // Enabled at once, because the kept address means the field is not empty.
    QVERIFY(form.mainButton()->isEnabled());
    QVERIFY(form.emailField()->isVisible());
}

void TestSignIn::newCodeKeepsTheCodeStep() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInForm form(accountContext(kit));
    form.show();
    reachCodeStep(form, kit);
    form.codeField()->insert(QStringLiteral("12"));
    // Fails one request only, so the second click below gets through. The form shows its own text
    // for the 429, not the server's "Slow down.".
    kit.h.server.failNextWithError("POST", kRequestOtp, 1, 429, "rate_limited", "Slow down.");

    QTest::mouseClick(form.newCodeButton(), Qt::LeftButton);
    QTRY_VERIFY(!form.isBusy());
    QCOMPARE(form.errorMessage(), "Too many tries. Wait a minute and try again.");
    QVERIFY(form.codeSent());

    QTest::mouseClick(form.newCodeButton(), Qt::LeftButton);
    QVERIFY(form.errorMessage().isEmpty());
    QTRY_VERIFY(!form.isBusy());
    QVERIFY(form.codeSent());
    // The two digits typed before the first click outlast both the failed and the successful
    // request.
    QCOMPARE(form.code(), "12");
    QCOMPARE(kit.h.server.requestsTo("POST", kRequestOtp).size(), 2);
}

void TestSignIn::viewPutsTheFormBesideTheOnboarding() {
    ScreenTestKit kit(ScreenTestKit::Start::signedOut);
    SignInView view(accountContext(kit));
    view.resize(1120, 760);
    view.show();
    // Sizes are read after the window is exposed, when the layout has placed both halves.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.form()->width(), SignInView::kFormWidth);
    QCOMPARE(view.form()->height(), 760);
    // The form keeps its fixed width at the right and the onboarding takes what is left, starting
    // at x 0.
    QCOMPARE(view.onboarding()->width(), 1120 - SignInView::kFormWidth);
    QCOMPARE(view.onboarding()->geometry().x(), 0);
    QVERIFY(view.form()->emailField()->text().isEmpty());
}

// Supplies main() with a QApplication. The .moc include has to follow because a Q_OBJECT class
// declared in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestSignIn)
#include "tst_sign_in.moc"
