/*
 * Shows the withdrawal form, checks the typed amount against the balance and sends the request.
 * Typing runs amountChanged(), which cleans the text, makes a new key and calls sync() to refresh
 * the labels and the confirm button. submit() marks the sheet busy and starts send(), a coroutine
 * that holds its own copies and weak pointers and so can outlive the sheet. While it runs, Esc and
 * the window's close button are refused, but Cancel still closes through dismiss(). The typed
 * amount is what the performer receives; the fee is added only when the request is sent.
 */
#include "screens/money/WithdrawSheet.h"

#include "api/APIClient.h"
#include "api/Loadable.h"
#include "model/TextFormatting.h"
#include "screens/money/MoneyLog.h"
#include "ui/Card.h"
#include "ui/ErrorText.h"
#include "ui/StyledLabel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace vundel {

WithdrawSheet::WithdrawSheet(APIClient* api, const Earnings& earnings, std::function<void()> done,
                             QWidget* parent)
    : QDialog(parent), m_api(api), m_earnings(earnings), m_done(std::move(done)), m_key(newKey()) {
    setWindowTitle(QStringLiteral("Withdraw"));
    setObjectName(QStringLiteral("withdrawSheet"));
    setFixedSize(460, 340);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(6);

    auto* title = new StyledLabel(QStringLiteral("Withdraw"), TextStyle::headline);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addSpacing(8);

    auto* amountCard = new Card(12);
    auto* amountRow = new QWidget;
    auto* row = new QHBoxLayout(amountRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_field = new QLineEdit;
    m_field->setPlaceholderText(QStringLiteral("Amount you receive"));
    m_field->setAccessibleName(QStringLiteral("Amount you receive"));
    m_field->setFont(Theme::font(TextStyle::title2));
    m_field->setFrame(false);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    row->addWidget(m_field, 1);
    row->addWidget(new StyledLabel(QStringLiteral("RWF"), TextStyle::body, Theme::Ink::secondary));
    m_all = new QPushButton(QStringLiteral("All"));
    // Push buttons in a dialog are auto-default and would take over Return when focused; this one
    // and Cancel opt out, so Return stays with the confirm button.
    m_all->setAutoDefault(false);
    row->addWidget(m_all);
    amountCard->setContent(amountRow);
    layout->addWidget(amountCard);

    m_footer = new StyledLabel({}, TextStyle::footnote, Theme::Ink::secondary);
    m_footer->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_footer);
    layout->addSpacing(10);

    m_note = new StyledLabel({}, TextStyle::footnote, Theme::Ink::secondary);
    m_note->setWordWrap(true);
    m_note->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_note);

    m_error = new ErrorText;
    m_error->setContentsMargins(12, 6, 12, 0);
    layout->addWidget(m_error);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    m_confirm = new QPushButton(QStringLiteral("Withdraw"));
    m_confirm->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    connect(m_field, &QLineEdit::textChanged, this, &WithdrawSheet::amountChanged);
    connect(m_field, &QLineEdit::returnPressed, this, &WithdrawSheet::submit);
    connect(m_all, &QPushButton::clicked, this, &WithdrawSheet::fillAll);
    connect(m_confirm, &QPushButton::clicked, this, &WithdrawSheet::submit);
    // Cancel closes the sheet even while a request runs; the request goes on.
    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(QDialog::Rejected); });
    sync();
}

QString WithdrawSheet::newKey() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString WithdrawSheet::digitsOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    // By code point: a digit outside the Basic Multilingual Plane maps like one inside it.
    for (const char32_t c : text.toUcs4()) {
        const int digit = QChar::digitValue(c);
        // Both tests are needed: a superscript two has a digit value but is not a decimal digit,
        // so it is dropped. An Arabic-Indic three becomes 3, and "1,500" becomes "1500".
        if (QChar::category(c) == QChar::Number_DecimalDigit && digit >= 0 && digit <= 9)
            out += QChar(u'0' + digit);
    }
    return out;
}

std::optional<qint64> WithdrawSheet::parseAmount(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. After 922337203685477580 a
        // 7 still fits, while for an 8 the limit works out as 922337203685477579 and the text is
        // refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

void WithdrawSheet::setEarnings(const Earnings& earnings) {
    m_earnings = earnings;
    sync();
}

qint64 WithdrawSheet::fee() const {
    return m_earnings.withdrawalFeeMinor.value_or(0);
}

std::optional<qint64> WithdrawSheet::parsedAmount() const {
    return parseAmount(m_field->text());
}

qint64 WithdrawSheet::lowestAmount() const {
    // The minimum counts what leaves the balance, so the fee is taken off it: a minimum of 2000
    // and a fee of 500 allow 1500 here. At least 1, so zero is not valid.
    return std::max<qint64>(1, m_earnings.withdrawalMinimumMinor - fee());
}

qint64 WithdrawSheet::highestAmount() const {
    // With 10000 available and a fee of 500 the most to receive is 9500. A balance below the fee
    // gives 0, which is under the lowest amount, so no amount passes.
    return std::max<qint64>(0, m_earnings.availableMinor - fee());
}

bool WithdrawSheet::isValid() const {
    const auto amount = parsedAmount();
    return amount && lowestAmount() <= *amount && *amount <= highestAmount();
}

QString WithdrawSheet::amount() const {
    return m_field->text();
}

void WithdrawSheet::setAmount(const QString& text) {
    m_field->setText(text);
}

void WithdrawSheet::amountChanged(const QString& text) {
    const QString cleaned = digitsOnly(text);
    if (cleaned != text) {
        // Runs this again with the clean text, which makes the key once more.
        m_field->setText(cleaned);
        return;
    }
    m_key = newKey();
    sync();
}

void WithdrawSheet::fillAll() {
    // Goes through the text field, so the key and labels follow as for typing. If the field
    // already holds this amount, no change is signalled and the key stays.
    setAmount(QString::number(highestAmount()));
}

QString WithdrawSheet::footerText() const {
    return QStringLiteral("Up to ") + formatRWF(highestAmount()) + QStringLiteral(" · minimum ") +
           formatRWF(lowestAmount());
}

QString WithdrawSheet::noteText() const {
    QString text = QStringLiteral("Sent to ");
    text += m_earnings.payoutPhoneMasked.value_or(QStringLiteral("your mobile money number"));
    text += QStringLiteral(" as soon as possible, usually within minutes (");
    text += QString::number(m_earnings.withdrawalDelayDays) + QStringLiteral(" day");
    if (m_earnings.withdrawalDelayDays != 1)
        text += u's';
    text += QStringLiteral(" at most).");
    if (m_earnings.withdrawalFeeMinor && *m_earnings.withdrawalFeeMinor >= 1)
        text += QStringLiteral(" The ") + formatRWF(*m_earnings.withdrawalFeeMinor) +
                QStringLiteral(" transfer fee comes off your balance, not off this amount.");
    return text;
}

QString WithdrawSheet::confirmTitle() const {
    if (isValid())
        return QStringLiteral("Withdraw ") + formatRWF(*parsedAmount());
    return QStringLiteral("Withdraw");
}

void WithdrawSheet::sync() {
    m_footer->setText(footerText());
    m_note->setText(noteText());
    m_confirm->setText(confirmTitle());
    m_confirm->setEnabled(isValid() && !m_busy);
}

void WithdrawSheet::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    sync();
    emit busyChanged(busy);
}

void WithdrawSheet::submit() {
    if (!isValid() || m_busy)
        return;
    // Busy is set before the coroutine starts, so a second Return or click during the request is
    // turned away. The amount sent includes the fee: 9500 typed with a fee of 500 asks for 10000.
    setBusy(true);
    m_error->clear();
    send(QPointer<WithdrawSheet>(this), m_api, *parsedAmount() + fee(), m_key, m_done);
}

// Static, with parameters by value: they live in the coroutine's frame, so the request, its key
// and the callback survive the sheet. Both pointers may turn null at the await and are tested
// again after it.
QCoro::Task<void> WithdrawSheet::send(QPointer<WithdrawSheet> self, QPointer<APIClient> api,
                                      qint64 amountMinor, QString key, std::function<void()> done) {
    if (!api)
        co_return;
    const quint64 generation = api->sessionGeneration();
    std::exception_ptr error;
    try {
        co_await api->requestWithdrawal(amountMinor, key);
    } catch (...) {
        // Kept rather than handled here, so that the sign-out check below comes first for success
        // and failure alike.
        error = std::current_exception();
    }
    // Signed out meanwhile: the answer belongs to nobody now.
    if (!api || api->sessionGeneration() != generation) {
        if (self)
            self->setBusy(false);
        co_return;
    }
    if (!error) {
        // The balance and the list are reloaded even when the sheet was closed meanwhile.
        if (done)
            done();
        if (self) {
            self->setBusy(false);
            self->dismiss(QDialog::Accepted);
        }
        co_return;
    }
    if (!self) {
        // With no sheet left to show the error, it goes to the log.
        qCWarning(lcMoney) << "withdrawal request failed after its sheet closed:"
                           << errorMessage(error);
        co_return;
    }
    self->m_error->setError(error);
    // The sheet stays open with amount and key unchanged, so another try repeats the same request.
    self->setBusy(false);
}

void WithdrawSheet::dismiss(int result) {
    // The flag lets a close event through that closeEvent() would refuse while busy, and calling
    // done() directly passes by the check in reject().
    m_dismissing = true;
    QDialog::done(result);
}

void WithdrawSheet::reject() {
    if (m_busy)
        return;
    QDialog::reject();
}

void WithdrawSheet::closeEvent(QCloseEvent* event) {
    if (m_busy && !m_dismissing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void WithdrawSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_field->setFocus();
}

} // namespace vundel
