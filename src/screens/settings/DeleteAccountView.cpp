/*
 * Asks for a typed confirmation word, sends the account deletion and then moves the auth model to
 * its deleted state. Typing and the busy flag both feed sync(), which decides whether the button
 * is enabled and whether it shows its text or a spinner. deleteAccount() checks the same
 * conditions and starts run(), a static coroutine on guarded pointers, because the page or the
 * session may go away during the request. Cached and in-memory account data are dropped only after
 * the call succeeded for the session that started it.
 */
#include "screens/settings/DeleteAccountView.h"

#include "api/AuthModel.h"
#include "api/DataCache.h"
#include "model/TextFormatting.h"
#include "screens/settings/SettingsForm.h"
#include "screens/settings/SymbolLabel.h"
#include "ui/ErrorText.h"
#include "ui/Spinner.h"
#include "ui/StyledLabel.h"
#include "ui/Theme.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vundel {

namespace {
// The field's title and confirms() share this constant, so the prompt can't ask for a word that
// the check rejects.
const QString kWord = QStringLiteral("DELETE");
}

DeleteAccountView::DeleteAccountView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Delete my account"));
    SettingsForm* form = SettingsForm::underToolbar(this);

    FormSection* meaning = form->addSection();
    const QList<std::pair<QString, QString>> lines{
        {QString::fromUtf8("You can’t sign in again, in the app or on the web."),
         QStringLiteral("person.crop.circle.badge.xmark")},
        {QString::fromUtf8("Your profile, business code and QR code stop working, so fans can’t "
                           "send you gifts."),
         QStringLiteral("qrcode")},
        {QStringLiteral("We email you a copy of your data as CSV files."),
         QStringLiteral("envelope")},
    };
    for (const auto& [text, symbol] : lines) {
        auto* label = new SymbolLabel(text, symbol);
        m_labels.push_back(label);
        meaning->addRow(label);
    }
    meaning->setFooter(QString::fromUtf8("This can’t be undone. Withdraw your balance first. "
                                         "We keep payment records for as long as the law "
                                         "requires."));

    FormSection* confirm = form->addSection();
    auto* fieldBox = new QWidget;
    auto* fieldColumn = new QVBoxLayout(fieldBox);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    // The field's title stands beside it, so it stays in sight while the word is typed.
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(12);
    const QString title = QStringLiteral("Type ") + kWord + QStringLiteral(" to confirm");
    m_fieldTitle = new StyledLabel(title, TextStyle::body, Theme::Ink::primary, fieldBox);
    fieldRow->addWidget(m_fieldTitle);
    m_field = new QLineEdit(fieldBox);
    m_field->setAccessibleName(title);
    m_fieldTitle->setBuddy(m_field);
    // No completion or correction may change what is typed.
    m_field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                                 Qt::ImhSensitiveData);
    fieldRow->addWidget(m_field, 1);
    fieldColumn->addLayout(fieldRow);
    m_error = new ErrorText(fieldBox);
    fieldColumn->addWidget(m_error);
    confirm->addRow(fieldBox);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_delete = new QPushButton(QStringLiteral("Delete my account"), footer);
    m_delete->setObjectName(QStringLiteral("destructive"));
    m_delete->setMinimumSize(168, 34);
    const QColor tint = Theme::redColor(m_delete->palette());
    // The disabled state uses the same red at 45 percent opacity. Its name has to be in the
    // HexArgb form, since the default form leaves out the alpha.
    m_delete->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 8px; padding: 6px 16px; font-weight: 600; }"
                       "QPushButton:disabled { background: %2; color: rgba(255,255,255,0.8); }")
            .arg(tint.name(), Theme::withOpacity(tint, 0.45).name(QColor::HexArgb)));
    // The spinner is a child of the button without a layout, so it gets its size here and its
    // position in sync().
    m_progress = new Spinner(m_delete);
    m_progress->setColor(Qt::white);
    m_progress->resize(m_progress->sizeHint());
    m_progress->hide();
    row->addWidget(m_delete);
    confirm->addFooterWidget(footer);

    connect(m_field, &QLineEdit::textChanged, this, &DeleteAccountView::sync);
    connect(m_delete, &QPushButton::clicked, this, &DeleteAccountView::deleteAccount);
    // The field is still empty, so this first pass leaves the button disabled.
    sync();
}

QString DeleteAccountView::typed() const {
    return m_field->text();
}

bool DeleteAccountView::confirms(const QString& typed) {
    // The comparison is case-sensitive and covers the whole text: " DELETE " confirms, "delete"
    // and "DELETE it" don't.
    return trimmedSpacesAndTabs(typed) == kWord;
}

void DeleteAccountView::sync() {
    m_delete->setEnabled(confirms(typed()) && !m_busy);
    // The spinner stands in for the button's text while the request runs.
    m_delete->setText(m_busy ? QString() : QStringLiteral("Delete my account"));
    m_progress->setVisible(m_busy);
    // Centred from the current sizes each time it shows: in a button 168 wide, a spinner 16 wide
    // goes to x = (168 - 16) / 2 = 76.
    if (m_busy)
        m_progress->move((m_delete->width() - m_progress->width()) / 2,
                         (m_delete->height() - m_progress->height()) / 2);
}

void DeleteAccountView::setBusy(bool busy) {
    m_busy = busy;
    sync();
}

void DeleteAccountView::deleteAccount() {
    // Checked here as well as in sync(), because this method is public and can be called without
    // the button.
    if (m_busy || !confirms(typed()))
        return;
    run(this, m_context.auth);
}

QCoro::Task<void> DeleteAccountView::run(QPointer<DeleteAccountView> self,
                                         QPointer<AuthModel> auth) {
    // Up to the first co_await this runs inside deleteAccount(), so self can be used unchecked.
    // After it, self, auth and api may each have become null. Without a client the coroutine ends
    // before the busy state is set.
    QPointer<APIClient> api = auth ? auth->api() : nullptr;
    if (!api)
        co_return;
    self->setBusy(true);
    self->m_error->clear();
    // Taken out of the page now, because the cache has to be cleared later even if the page is
    // gone by then.
    DataCache* cache = self->m_context.cache;
    // Compared after the wait: a different number means that the answer belongs to an earlier
    // session and must not change the current one.
    const quint64 generation = api->sessionGeneration();
    std::optional<QString> exportEmail;
    std::exception_ptr error;
    try {
        exportEmail = co_await api->deleteAccount();
    } catch (...) {
        // Kept for later instead of being handled here, so that the session check comes first for
        // success and failure alike.
        error = std::current_exception();
    }
    if (!auth || !api || api->sessionGeneration() != generation) {
        if (self)
            self->setBusy(false);
        co_return;
    }
    // On failure the account data stays untouched. The typed word is still in the field, so the
    // button becomes usable again once the busy flag falls.
    if (error) {
        if (self) {
            self->m_error->setError(error);
            self->setBusy(false);
        }
        co_return;
    }
    // A deleted account's profile must not come back from the cache.
    if (cache) {
        cache->remove(QStringLiteral("account"));
        cache->remove(QStringLiteral("performer"));
    }
    // Account and performer are emptied before the state changes, so code that reacts to the
    // deleted state finds no leftover profile.
    auth->setAccount(std::nullopt);
    auth->setPerformer(std::nullopt);
    auth->setState(AuthModel::State::deleted(exportEmail));
    // Code that reacts to the new state may have destroyed the page, so self is checked once more.
    if (self)
        self->setBusy(false);
}

} // namespace vundel
