/*
 * Drives a two-step sign-in form in which m_codeSent decides what the title, the main button and
 * the visible fields show. Sending a code moves the form to the code step, and six digits in the
 * field start the check without a press. Both requests are coroutines that go through m_action,
 * whose busy state disables the button and the links and stops a second request from starting.
 * After each wait the run is tested again before a member is touched.
 */
#include "screens/account/SignInForm.h"

#include "api/AuthModel.h"
#include "model/TextFormatting.h"
#include "screens/account/BrandHeader.h"
#include "ui/DefaultAction.h"
#include "ui/ErrorText.h"
#include "ui/LinkButton.h"
#include "ui/StyledLabel.h"
#include "ui/Theme.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vundel {

namespace {

// Shared by the filter, the button state and the check before signing in. The hint texts and the
// placeholder spell the length out, so they must change with it.
constexpr int kCodeLength = 6;

} // namespace

SignInForm::SignInForm(const AccountContext& context, QWidget* parent)
    : QWidget(parent), m_auth(context.auth) {
    m_title = new StyledLabel(QString(), TextStyle::title2);
    m_title->setWeight(QFont::Bold);
    m_title->setAlignment(Qt::AlignHCenter);

    m_emailField = new QLineEdit;
    m_emailField->setPlaceholderText(QStringLiteral("name@example.com"));
    m_emailField->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                      Qt::ImhNoPredictiveText);
    m_emailField->setMinimumHeight(32);
    m_emailField->setAccessibleName(QStringLiteral("Email"));
    m_emailHint = new StyledLabel(QStringLiteral("We\u2019ll email you a 6-digit code."),
                                  TextStyle::callout, Theme::Ink::secondary);
    m_emailHint->setWordWrap(true);

    m_codeField = new QLineEdit;
    m_codeField->setPlaceholderText(QStringLiteral("123456"));
    m_codeField->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    m_codeField->setAlignment(Qt::AlignCenter);
    m_codeField->setMinimumHeight(40);
    m_codeField->setAccessibleName(QStringLiteral("Code"));
    QFont codeFont = Theme::font(TextStyle::title2);
    codeFont.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    codeFont.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    m_codeField->setFont(codeFont);
    m_codeHint = new StyledLabel(QString(), TextStyle::callout, Theme::Ink::secondary);
    m_codeHint->setWordWrap(true);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(8);
    fields->addWidget(m_emailField);
    fields->addWidget(m_emailHint);
    fields->addWidget(m_codeField);
    fields->addWidget(m_codeHint);

    m_error = new ErrorText;

    m_mainButton = new WideLabel(QString());
    m_mainButton->setProminent(true);
    m_mainButton->setControlSize(WideLabel::ControlSize::large);
    setDefaultAction(this, m_mainButton);

    // One parent for both links, so that a single call hides or disables them together.
    m_linkRow = new QWidget;
    auto* links = new QHBoxLayout(m_linkRow);
    links->setContentsMargins(0, 0, 0, 0);
    m_useAnotherEmail = linkButton(QStringLiteral("Use another email"), TextStyle::callout);
    m_newCode = linkButton(QStringLiteral("Send a new code"), TextStyle::callout);
    links->addWidget(m_useAnotherEmail);
    links->addStretch(1);
    links->addWidget(m_newCode);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(44, 0, 44, 0);
    layout->setSpacing(18);
    layout->addStretch(1);
    layout->addWidget(new BrandHeader);
    layout->addWidget(m_title);
    layout->addLayout(fields);
    layout->addWidget(m_error);
    layout->addWidget(m_mainButton);
    layout->addWidget(m_linkRow);
    layout->addStretch(1);

    connect(m_emailField, &QLineEdit::textChanged, this, &SignInForm::updateControls);
    // Return in the e-mail field sends the code; the form's Return does the
    // same, and the busy flag lets only the first of them through.
    connect(m_emailField, &QLineEdit::returnPressed, this, [this] { sendCode(); });
    connect(m_codeField, &QLineEdit::textChanged, this, &SignInForm::filterCode);
    connect(m_codeField, &QLineEdit::returnPressed, this, [this] { verify(); });
    connect(m_mainButton, &QPushButton::clicked, this, &SignInForm::submit);
    connect(m_useAnotherEmail, &QPushButton::clicked, this, &SignInForm::useAnotherEmail);
    connect(m_newCode, &QPushButton::clicked, this, &SignInForm::requestNewCode);

    m_action.showErrorsIn(m_error);
    // The controls are updated before the signal goes out, so a listener finds the button and
    // links in their new state.
    connect(&m_action, &ScreenAction::busyChanged, this, [this](bool busy) {
        updateControls();
        emit busyChanged(busy);
    });

    // Must come after the widgets exist, as it sets texts and visibility on them. m_codeSent is
    // already false, so no signal is emitted.
    setCodeSent(false);
}

QString SignInForm::email() const {
    return m_emailField->text();
}

QString SignInForm::code() const {
    return m_codeField->text();
}

QString SignInForm::errorMessage() const {
    return m_error->message();
}

// Defined here because the header only forward-declares StyledLabel, and turning the pointer into
// a QLabel* needs the full type.
QLabel* SignInForm::titleLabel() const {
    return m_title;
}

QLabel* SignInForm::hintLabel() const {
    return m_codeSent ? m_codeHint : m_emailHint;
}

QPushButton* SignInForm::mainButton() const {
    return m_mainButton;
}

// Walks whole code points, so digits outside the basic plane are read too. For example, "12
// 34-5678" skips the space and the dash and stops at "123456".
QString SignInForm::filteredCode(const QString& text) {
    QString digits;
    for (const char32_t c : text.toUcs4()) {
        // The category test drops signs such as a superscript two, which has a digit value but is
        // not a decimal digit.
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            continue;
        const int value = QChar::digitValue(c);
        if (value < 0 || value > 9)
            continue;
        digits.append(QChar(u'0' + value));
        if (digits.size() == kCodeLength)
            break;
    }
    return digits;
}

QCoro::Task<void> SignInForm::sendCode() {
    if (email().isEmpty())
        co_return;
    QPointer<AuthModel> auth = m_auth;
    if (!auth || !auth->api())
        co_return;
    const QString address = email();
    ScreenAction::Run run = m_action.start();
    if (!run)
        co_return;
    const bool sent = co_await run.attempt(auth->requestCode(address));
    if (!run || !sent)
        co_return;
    // Also runs when a new code was asked for in the code step: the state is unchanged then, so
    // the hint is refreshed without a signal.
    setCodeSent(true);
    setFocusField(Field::code);
}

QCoro::Task<void> SignInForm::verify() {
    if (code().size() != kCodeLength)
        co_return;
    QPointer<AuthModel> auth = m_auth;
    if (!auth)
        co_return;
    ScreenAction::Run run = m_action.start();
    if (!run)
        co_return;
    const bool signedIn = co_await run.attempt(auth->signIn(email(), code()));
    // On success the screen is usually gone by now, replaced for the new state.
    if (!run || signedIn)
        co_return;
    // Clearing passes through filterCode, which sees no digits and so disables the button rather
    // than checking again.
    m_codeField->clear();
}

// The returned tasks are dropped here: a QCoro task starts at once and runs on without being
// awaited.
void SignInForm::submit() {
    if (m_codeSent)
        verify();
    else
        sendCode();
}

void SignInForm::useAnotherEmail() {
    // The step changes first: clearing the code field calls updateControls, which must then judge
    // the e-mail address, and the e-mail field must be visible to take the focus.
    setCodeSent(false);
    m_codeField->clear();
    m_action.clearError();
    setFocusField(Field::email);
}

void SignInForm::requestNewCode() {
    sendCode();
}

void SignInForm::filterCode() {
    const QString typed = m_codeField->text();
    const QString digits = filteredCode(typed);
    if (digits != typed) {
        // Setting the filtered text comes back here once more, unchanged.
        m_codeField->setText(digits);
        // The nested call has done the rest. Going on would call verify twice, as when "123 456"
        // is pasted and becomes "123456".
        return;
    }
    updateControls();
    if (digits.size() == kCodeLength)
        verify();
}

void SignInForm::setCodeSent(bool codeSent) {
    const bool changed = m_codeSent != codeSent;
    m_codeSent = codeSent;
    m_title->setText(codeSent ? QStringLiteral("Check your email") : QStringLiteral("Sign in"));
    m_mainButton->setTitle(codeSent ? QStringLiteral("Sign in")
                                    : QStringLiteral("Email me a code"));
    m_emailField->setVisible(!codeSent);
    m_emailHint->setVisible(!codeSent);
    m_codeField->setVisible(codeSent);
    m_codeHint->setVisible(codeSent);
    m_codeHint->setText(
        QStringLiteral("We sent a 6-digit code to %1.").arg(trimmedSpacesAndTabs(email())));
    m_linkRow->setVisible(codeSent);
    updateControls();
    if (changed)
        emit codeSentChanged(m_codeSent);
}

void SignInForm::setFocusField(Field field) {
    m_focus = field;
    (field == Field::email ? m_emailField : m_codeField)->setFocus(Qt::OtherFocusReason);
}

void SignInForm::updateControls() {
    // Spaces alone count as an address here; the sign-in client refuses them.
    const bool ready = m_codeSent ? code().size() == kCodeLength : !email().isEmpty();
    m_mainButton->setEnabled(!m_action.isBusy() && ready);
    m_linkRow->setEnabled(!m_action.isBusy());
}

void SignInForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag limits this to the first show, so a form hidden and shown again does not pull the
    // focus back to the e-mail field.
    if (!m_shownOnce) {
        m_shownOnce = true;
        setFocusField(Field::email);
    }
}

} // namespace vundel
