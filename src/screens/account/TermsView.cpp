/*
 * Shows the current terms and sends the user's acceptance of the version on screen. The first show
 * event starts a load through TermsLoader, whose changed signal brings the agree button up to
 * date. Accepting runs as a ScreenAction, which supplies the busy state and the error text;
 * success hands the returned performer to the sign-in model, and an outdated version leads to
 * another load.
 */
#include "screens/account/TermsView.h"

#include "api/AuthModel.h"
#include "screens/account/TermsLoader.h"
#include "ui/ActionRow.h"
#include "ui/DefaultAction.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>

namespace vundel {

namespace {

constexpr int kMaxContentWidth = 760;

} // namespace

TermsView::TermsView(const AccountContext& context, QWidget* parent)
    : QWidget(parent), m_auth(context.auth) {
    auto* page = new Page(kMaxContentWidth);
    m_title = new StyledLabel(QString(), TextStyle::title);
    m_title->setWeight(QFont::Bold);
    auto* subtitle = new StyledLabel(
        QStringLiteral("You need to accept the current terms before your next live session."),
        TextStyle::body, Theme::Ink::secondary);
    subtitle->setWordWrap(true);
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::text(8)));
    // Never from the cache, and never into it.
    m_terms = new TermsLoader(m_loadView, this);
    // Runs before changed is connected below, so the signal it emits is not heard here; the
    // updateControls call that ends the constructor sets the button's first state.
    m_terms->showDocument(context.opener());
    page->addWidget(m_title);
    page->addWidget(subtitle);
    page->addWidget(m_loadView);

    m_error = new ErrorText;
    m_signOut = WideLabel::actionButton(QStringLiteral("Sign out"), false);
    m_agree = WideLabel::actionButton(QStringLiteral("I agree"), true);
    setDefaultAction(this, m_agree);
    QHBoxLayout* row = layOutWithActionRow(this, page);
    row->addWidget(m_error, 1);
    row->addStretch(0);
    row->addWidget(m_signOut);
    row->addWidget(m_agree);

    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(); });
    connect(m_agree, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_signOut, &QPushButton::clicked, this, [this] { signOut(); });
    m_action.showErrorsIn(m_error);
    connect(&m_action, &ScreenAction::busyChanged, this, [this](bool busy) {
        updateControls();
        emit busyChanged(busy);
    });
    // The sign-in model may be null. The screen then keeps its first title, and load passes on a
    // null client, which ends without changing the terms.
    if (m_auth)
        connect(m_auth, &AuthModel::performerChanged, this, &TermsView::updateTitle);

    connect(m_terms, &TermsLoader::changed, this, [this] {
        updateControls();
        emit termsChanged();
    });
    updateTitle();
    updateControls();
}

const Loadable<PerformerTerms>& TermsView::terms() const {
    return m_terms->terms();
}

QString TermsView::errorMessage() const {
    return m_error->message();
}

QString TermsView::title() const {
    return m_title->text();
}

QCoro::Task<void> TermsView::load() {
    co_await m_terms->load(m_auth ? m_auth->api() : nullptr, m_life.token());
}

QCoro::Task<void> TermsView::accept() {
    const PerformerTerms* loaded = terms().value();
    if (!loaded)
        co_return;
    // Local guarded copies, because the view and its members may be gone when the request ends.
    QPointer<AuthModel> auth = m_auth;
    QPointer<APIClient> api = auth ? auth->api() : nullptr;
    // Copied out because a load that finishes during the request replaces the value that loaded
    // points into.
    const QString version = loaded->version;
    ScreenAction::Run run = m_action.start(api);
    if (!run)
        co_return;
    const std::optional<Performer> performer =
        co_await run.attempt(api->acceptTerms(version, m_life.token()));
    // Must come before anything that touches the view or the model, since either may have gone
    // during the await.
    if (!run || !auth)
        co_return;
    if (performer) {
        // The new state normally replaces this screen.
        auth->applySavedProfile(*performer);
        co_return;
    }
    // The button is not pressed again for the user. If version A is refused and the load brings B,
    // the next click reads terms() anew and sends B.
    if (isOutdatedTerms(run.error()))
        co_await load();
}

QCoro::Task<void> TermsView::signOut() {
    QPointer<AuthModel> auth = m_auth;
    if (auth)
        co_await auth->signOut();
}

void TermsView::updateTitle() {
    // No model, no performer and no accepted version all give the plain title, so each step is
    // tested before the next is read.
    const bool acceptedBefore =
        m_auth && m_auth->performer() && m_auth->performer()->terms.acceptedVersion;
    m_title->setText(acceptedBefore ? QStringLiteral("The terms changed")
                                    : QStringLiteral("Business terms"));
}

void TermsView::updateControls() {
    m_agree->setEnabled(terms().isLoaded() && !m_action.isBusy());
}

void TermsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the flag keeps this load to the
    // first. Later ones come from a retry or an outdated version.
    if (!m_loadStarted) {
        m_loadStarted = true;
        load();
    }
}

} // namespace vundel
