/*
 * Shows the account's profile with an editor, its detail rows and a button that asks support for
 * changes. sync() runs at construction and whenever the auth model reports a changed performer. It
 * has build() create the form when a profile first appears, refills the same widgets after that,
 * and swaps in an empty form when the profile goes. The support link is fetched by a coroutine
 * that can outlive the page.
 */
#include "screens/settings/AccountDetailsView.h"
#include "ui/PageToolbar.h"

#include "api/AuthModel.h"
#include "appstate/Router.h"
#include "model/TextFormatting.h"
#include "screens/settings/PrivateDetailRow.h"
#include "screens/settings/ProfileEditor.h"
#include "screens/settings/SettingsForm.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>
#include <QPushButton>

namespace vundel {

namespace {

const QString kDash(QChar(0x2014));

// These labels are also the keys by which sync(), privateRow() and rowText() find a row, so each
// must stay unique and rows must be built from these constants.
const QString kFullName = QStringLiteral("Full name");
const QString kEmail = QStringLiteral("Email");
const QString kPhone = QStringLiteral("Mobile Money number");
const QString kType = QStringLiteral("Business type");
const QString kCode = QStringLiteral("Business code");
const QString kTerms = QStringLiteral("Terms accepted");
const QString kSince = QStringLiteral("Member since");

} // namespace

AccountDetailsView::AccountDetailsView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setWindowTitle(QStringLiteral("Account details"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageToolbar(windowTitle(), this));
    if (context.auth)
        connect(context.auth, &AuthModel::performerChanged, this, &AccountDetailsView::sync);
    sync();
}

// The category's label comes first, then the performance type, then a dash.
QString AccountDetailsView::businessType(const Performer& performer) {
    if (performer.category)
        return performer.category->label;
    return performer.performanceType.value_or(kDash);
}

QString AccountDetailsView::termsAccepted(const TermsStatus& terms) {
    if (!terms.acceptedVersion)
        return kDash;
    // A version without a date still shows: version 2 would read "Version 2 · —".
    return QStringLiteral("Version ") + *terms.acceptedVersion + QStringLiteral(" · ") +
           (terms.acceptedAt ? abbreviatedDateTimeText(*terms.acceptedAt) : kDash);
}

void AccountDetailsView::sync() {
    // Without an auth model this binds to an empty temporary, which lives as long as the reference
    // does, and the page takes the path for no profile.
    const std::optional<Performer>& performer =
        m_context.auth ? m_context.auth->performer() : std::optional<Performer>();
    if (!performer) {
        // No profile: an empty form.
        delete m_form;
        m_form = new SettingsForm(this);
        layout()->addWidget(m_form);
        // These pointed into the form just deleted. The null editor also makes the next sync()
        // with a profile call build() again.
        m_editor = nullptr;
        m_rows.clear();
        m_support = nullptr;
        return;
    }
    if (!m_editor)
        build();
    m_editor->setPerformer(*performer);
    const std::optional<QString> phone =
        performer->phone ? std::optional<QString>(formatPhone(*performer->phone)) : std::nullopt;
    // The results are used without a null test, which relies on build() having made a private row
    // for each of these three labels.
    privateRow(kFullName)->setValue(performer->fullName);
    privateRow(kEmail)->setValue(performer->email);
    privateRow(kPhone)->setValue(phone);
    // The two lists run in parallel: a row's label gives the index of its value, so the business
    // code at index 1 takes the second value. Both must keep the same order.
    const QStringList plain{kType, kCode, kTerms, kSince};
    const QStringList values{businessType(*performer), displayedBusinessCode(performer->code),
                             termsAccepted(performer->terms),
                             abbreviatedDateTimeText(performer->createdAt)};
    for (QWidget* row : std::as_const(m_rows)) {
        // Private rows fail this cast and are passed over, as they were filled above.
        if (auto* labeled = qobject_cast<LabeledRow*>(row))
            labeled->valueText()->setText(values.value(plain.indexOf(labeled->label())));
    }
}

// Call only while there is a profile, since the performer is dereferenced unchecked; sync() tests
// that first. The rows start without values and are filled by sync() right after.
void AccountDetailsView::build() {
    delete m_form;
    m_form = new SettingsForm(this);
    layout()->addWidget(m_form);
    const Performer& performer = *m_context.auth->performer();

    FormSection* fans = m_form->addSection(QStringLiteral("What fans see"));
    // The editor's callback holds the page weakly, so a save that finishes after the page has gone
    // does nothing.
    m_editor = new ProfileEditor(m_context, performer, [self = QPointer(this)] {
        if (self)
            self->closeAfterSave();
    });
    fans->addRow(m_editor);

    FormSection* details = m_form->addSection();
    m_rows = {
        new PrivateDetailRow(kFullName, std::nullopt, maskName),
        new PrivateDetailRow(kEmail, std::nullopt, maskEmail),
        new PrivateDetailRow(kPhone, std::nullopt, maskPhone),
        new LabeledRow(kType, QString()),
        new LabeledRow(kCode, QString()),
        new LabeledRow(kTerms, QString()),
        new LabeledRow(kSince, QString()),
    };
    for (QWidget* row : std::as_const(m_rows))
        details->addRow(row);

    auto* footer = new QWidget;
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    m_support = new QPushButton(QStringLiteral("Ask support to change these"), footer);
    line->addWidget(m_support);
    details->addFooterWidget(footer);
    connect(m_support, &QPushButton::clicked, this, &AccountDetailsView::openSupport);
    // A link fetch may still be running from before the form was rebuilt, and the new button must
    // then start disabled.
    setOpeningSupport(m_openingSupport);
}

QString AccountDetailsView::rowText(const QString& label) const {
    for (QWidget* row : m_rows) {
        if (auto* detail = qobject_cast<PrivateDetailRow*>(row); detail && detail->label() == label)
            return detail->valueText();
        if (auto* labeled = qobject_cast<LabeledRow*>(row); labeled && labeled->label() == label)
            return labeled->valueText()->text();
    }
    return {};
}

// Null for an unknown label and also for the label of a plain row, such as "Business code".
PrivateDetailRow* AccountDetailsView::privateRow(const QString& label) const {
    for (QWidget* row : m_rows) {
        if (auto* detail = qobject_cast<PrivateDetailRow*>(row); detail && detail->label() == label)
            return detail;
    }
    return nullptr;
}

void AccountDetailsView::setOpeningSupport(bool opening) {
    // Kept even when there is no button, so that build() can apply it later.
    m_openingSupport = opening;
    if (m_support)
        m_support->setEnabled(!opening);
}

void AccountDetailsView::openSupport() {
    if (m_openingSupport)
        return;
    runSupport(this, m_context.api(), m_openUrl ? m_openUrl : desktopUrlOpener());
}

// Static, with its arguments held by value in the coroutine, so nothing after the wait depends on
// the page still existing.
QCoro::Task<void> AccountDetailsView::runSupport(QPointer<AccountDetailsView> self,
                                                 QPointer<APIClient> api, UrlOpener open) {
    if (!api)
        co_return;
    // No test of self is needed yet: openSupport() passes the living page and nothing has
    // suspended so far.
    self->setOpeningSupport(true);
    const QUrl url = co_await api->supportURL();
    // The browser opens even when the page was left meanwhile.
    open(url);
    if (self)
        self->setOpeningSupport(false);
}

// Removes the account page only when it is the last on the path. If the user has moved on by the
// time the save ends, the path stays as it is.
void AccountDetailsView::closeAfterSave() {
    Router* router = m_context.router;
    if (!router)
        return;
    QList<Router::Destination> path = router->path();
    if (!path.isEmpty() &&
        path.last() == Router::Destination::settings(Router::SettingsPage::account)) {
        path.removeLast();
        router->setPath(path);
    }
}

} // namespace vundel
