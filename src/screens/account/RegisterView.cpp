/*
 * Collects a registration in a form, loads the business types and the terms it depends on, and
 * sends the result. Edits and finished loads lead to updateControls(), which derives the state of
 * the submit button from fields() and canSubmit(). The loads begin at the first show, not in the
 * constructor. submit() passes through the same canSubmit() test, sends a trimmed copy of the
 * fields and then hands over to the sign-in model. After a co_await, a coroutine that goes on
 * using the screen first tests its guard or run.
 */
#include "screens/account/RegisterView.h"

#include "api/AuthModel.h"
#include "api/DataCache.h"
#include "model/Graphemes.h"
#include "model/TextFormatting.h"
#include "screens/account/BrandHeader.h"
#include "screens/account/TermsLoader.h"
#include "screens/account/TermsReader.h"
#include "ui/ActionRow.h"
#include "ui/DefaultAction.h"
#include "ui/ErrorText.h"
#include "ui/FormBuilder.h"
#include "ui/LinkButton.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace vundel {

namespace {

constexpr int kMaxFormWidth = 640;
const QString kCategoriesKey = u"business-categories"_s;
const QString kSignInEmailKey = u"sign-in-email"_s;

// Removes white space inside the text as well as at its ends: "078 123 4567" becomes "0781234567".
QString withoutWhiteSpace(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

} // namespace

// The cache is the context's own, else that of the API client, else null. m_categories is
// initialised from m_cache, so m_cache must stay declared before it. Without a cache the types
// begin as loading.
RegisterView::RegisterView(const AccountContext& context, QWidget* parent)
    : QWidget(parent), m_auth(context.auth),
      m_cache(context.cache
                  ? context.cache
                  : (context.auth && context.auth->api() ? context.auth->api()->cache() : nullptr)),
      m_openUrl(context.opener()),
      m_categories(m_cache ? cachedLoadable<QList<BusinessCategory>>(*m_cache, kCategoriesKey)
                           : Loadable<QList<BusinessCategory>>::loading()) {
    auto* page = new Page(kMaxFormWidth);

    // The brand and what the name is for.
    auto* intro = new QWidget;
    auto* introLayout = new QVBoxLayout(intro);
    introLayout->setContentsMargins(0, 0, 0, 0);
    introLayout->setSpacing(4);
    introLayout->addWidget(new BrandHeader);
    auto* why =
        new StyledLabel(QStringLiteral("Your name is what fans see when they scan your QR code."),
                        TextStyle::body, Theme::Ink::secondary);
    why->setAlignment(Qt::AlignHCenter);
    why->setWordWrap(true);
    introLayout->addWidget(why);
    page->addWidget(intro);

    FormBuilder form(page);
    m_fullName = FormBuilder::textField(QStringLiteral("Full legal name"));
    form.section().row(QStringLiteral("Full legal name"), m_fullName);
    form.footer(QStringLiteral("Used for payouts. Not shown to fans."));

    m_stageName = FormBuilder::textField(QStringLiteral("Name fans see"));
    m_email = FormBuilder::textField(QStringLiteral("Email"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                 Qt::ImhNoPredictiveText);
    form.section()
        .row(QStringLiteral("Name fans see"), m_stageName)
        .row(QStringLiteral("Email"), m_email);

    m_phone = FormBuilder::textField(QStringLiteral("Mobile money number"));
    m_phone->setPlaceholderText(QStringLiteral("07XXXXXXXX"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form.section().row(QStringLiteral("Mobile money number"), m_phone);
    form.footer(QStringLiteral("Rwandan MTN or Airtel number, e.g. 0781234567."));

    m_typePicker = new QComboBox;
    m_typePicker->setAccessibleName(QStringLiteral("Business type"));
    m_typePicker->setMinimumHeight(28);
    m_categoriesView = new LoadView(new Skeleton(Skeleton::Shape::field()),
                                    form.rowWidget(QStringLiteral("Business type"), m_typePicker));
    m_bio = new QPlainTextEdit;
    m_bio->setPlaceholderText(QStringLiteral("Optional"));
    m_bio->setAccessibleName(QStringLiteral("Bio"));
    // Tab moves on to the next control instead of typing a tab into the text.
    m_bio->setTabChangesFocus(true);
    form.section()
        .wide(m_categoriesView)
        .row(QStringLiteral("Bio"), m_bio, FormBuilder::NameAlignment::firstLine);
    // Starts empty; typePicked() fills it and hides it when there is nothing to say.
    m_typeFooter = form.footer(QString());

    m_readTerms = linkButton(QStringLiteral("Read the business terms\u2026"));
    auto* readRow = new QWidget;
    auto* readLayout = new QHBoxLayout(readRow);
    readLayout->setContentsMargins(0, 0, 0, 0);
    readLayout->addWidget(m_readTerms);
    readLayout->addStretch(1);
    m_termsView = new LoadView(new Skeleton(Skeleton::Shape::field()), readRow);
    // Never from the cache, and never into it; the sheet shows the document.
    m_terms = new TermsLoader(m_termsView, this);
    m_accept = new QCheckBox(
        QStringLiteral("I accept the business terms, including the service fee on each gift."));
    form.section(QStringLiteral("Business terms")).wide(m_termsView).wide(m_accept);

    m_error = new ErrorText;
    form.section().wide(m_error);
    m_errorSection = form.currentSection();
    // The section takes no room until errorChanged reports a message.
    m_errorSection->setVisible(false);
    m_action.showErrorsIn(m_error);

    m_signOut = WideLabel::actionButton(QStringLiteral("Sign out"), false);
    m_submit = WideLabel::actionButton(QStringLiteral("Create business account"), true);
    setDefaultAction(this, m_submit);
    QHBoxLayout* row = layOutWithActionRow(this, page);
    row->addWidget(m_signOut);
    row->addStretch(1);
    row->addWidget(m_submit);

    for (QLineEdit* field : {m_fullName, m_stageName, m_email, m_phone})
        connect(field, &QLineEdit::textChanged, this, &RegisterView::updateControls);
    connect(m_bio, &QPlainTextEdit::textChanged, this, &RegisterView::fitBio);
    // activated comes only from a choice by the user. Code that sets the index has to call
    // typePicked() itself, as chooseType() and setCategories() do.
    connect(m_typePicker, &QComboBox::activated, this, &RegisterView::typePicked);
    connect(m_accept, &QCheckBox::toggled, this, &RegisterView::updateControls);
    connect(m_readTerms, &QPushButton::clicked, this, &RegisterView::showTerms);
    connect(m_categoriesView, &LoadView::retryRequested, this, [this] { loadCategories(); });
    connect(m_termsView, &LoadView::retryRequested, this, [this] { loadTerms(); });
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_signOut, &QPushButton::clicked, this, [this] { signOut(); });

    // The controls are updated first, so a listener to busyChanged sees the submit button in its
    // new state.
    connect(&m_action, &ScreenAction::busyChanged, this, [this](bool busy) {
        updateControls();
        emit busyChanged(busy);
    });
    connect(&m_action, &ScreenAction::errorChanged, this,
            [this] { m_errorSection->setVisible(m_error->hasError()); });

    connect(m_terms, &TermsLoader::changed, this, [this] {
        updateControls();
        emit termsChanged();
    });

    fitBio();
    // Has to follow the creation of the controls: it reaches typePicked() and updateControls(),
    // which use the footer, the check box, the submit button and the terms loader.
    setCategories(m_categories);
    updateControls();
}

const Loadable<PerformerTerms>& RegisterView::terms() const {
    return m_terms->terms();
}

// Names are trimmed before they are counted, so " A " counts as one character and fails. The count
// is of graphemes, so a letter with a combining accent is one, not two.
bool RegisterView::canSubmit(const RegistrationFields& f) {
    return graphemeCount(trimmedSpacesAndTabs(f.fullName)) >= 2 &&
           graphemeCount(trimmedSpacesAndTabs(f.stageName)) >= 2 && f.email.contains(u'@') &&
           isValidMobileNumber(f.phone) && f.type && f.accepted && f.termsLoaded;
}

// acceptTerms is set to true without a look at f.accepted, so a caller must have passed
// canSubmit() first. A missing type gives an empty slug rather than an error.
RegistrationInput RegisterView::registrationInput(const RegistrationFields& f,
                                                  const QString& termsVersion) {
    RegistrationInput input;
    input.fullName = trimmedSpacesAndTabs(f.fullName);
    input.email = trimmedSpacesAndTabs(f.email);
    input.phone = withoutWhiteSpace(f.phone);
    input.stageName = trimmedSpacesAndTabs(f.stageName);
    input.category = f.type ? f.type->slug : QString();
    const QString bio = f.bio.trimmed();
    if (!bio.isEmpty())
        input.bio = bio;
    input.termsVersion = termsVersion;
    input.acceptTerms = true;
    return input;
}

QString RegisterView::typeFooter(const std::optional<BusinessCategory>& type) {
    if (!type)
        return {};
    return type->canGoLive ? QStringLiteral("You go live, and fans send gifts while you perform.")
                           : QStringLiteral("Fans send you gifts with your business code or QR "
                                            "code.");
}

// Takes the texts as they stand; trimming is left to canSubmit() and registrationInput(), so the
// user's typing is not altered.
RegistrationFields RegisterView::fields() const {
    RegistrationFields f;
    f.fullName = m_fullName->text();
    f.stageName = m_stageName->text();
    f.email = m_email->text();
    f.phone = m_phone->text();
    f.type = m_type;
    f.bio = m_bio->toPlainText();
    f.accepted = m_accept->isChecked();
    f.termsLoaded = terms().isLoaded();
    return f;
}

QString RegisterView::errorMessage() const {
    return m_error->message();
}

QCoro::Task<void> RegisterView::loadCategories() {
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<APIClient> api = m_auth ? m_auth->api() : nullptr;
    if (!api)
        co_return;
    const std::optional<QString> key = kCategoriesKey;
    // The current value goes in as the starting point, and the outcome replaces it through
    // setCategories().
    Loadable<QList<BusinessCategory>> result = co_await refreshLoadable<QList<BusinessCategory>>(
        m_categories, key, api->fetchBusinessCategories(m_life.token()), m_cache, api);
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!guard)
        co_return;
    setCategories(result);
}

QCoro::Task<void> RegisterView::loadTerms() {
    co_await m_terms->load(m_auth ? m_auth->api() : nullptr, m_life.token());
}

QCoro::Task<void> RegisterView::submit() {
    // Points into the loader's state, which a later load can replace. The version is therefore
    // copied into the input before the first co_await.
    const PerformerTerms* terms = this->terms().value();
    // Never while the button is disabled, whichever key or path asked.
    if (!m_type || !terms || !canSubmit())
        co_return;
    // Local QPointers outlive the members if the screen goes away during a wait, and turn null if
    // the object itself is deleted.
    QPointer<AuthModel> auth = m_auth;
    QPointer<APIClient> api = auth ? auth->api() : nullptr;
    const RegistrationInput input = registrationInput(fields(), terms->version);
    ScreenAction::Run run = m_action.start(api);
    if (!run)
        co_return;
    const std::optional<Performer> performer = co_await run.attempt(api->registerPerformer(input));
    if (!run || !auth)
        co_return;
    // The reload comes first and the saved profile is applied after it, so the record returned by
    // the registration is the last one set. Both the run and the model are tested again in
    // between.
    if (performer) {
        co_await auth->reload();
        if (!run || !auth)
            co_return;
        // The new state normally replaces this screen.
        auth->applySavedProfile(*performer);
        co_return;
    }
    // The user agreed to a version that no longer holds. Clearing the tick disables the submit
    // button, and the fresh terms need a new agreement before another attempt.
    if (isOutdatedTerms(run.error())) {
        setAccepted(false);
        co_await loadTerms();
    }
}

QCoro::Task<void> RegisterView::signOut() {
    // A local pointer, since signing out can replace this screen while the call is still under
    // way; no member is used after it.
    QPointer<AuthModel> auth = m_auth;
    if (auth)
        co_await auth->signOut();
}

void RegisterView::prefillEmail() {
    // Runs at every show, so text already in the field is left alone. An address the user has
    // cleared is filled in again at the next show.
    if (!m_email->text().isEmpty() || !m_cache)
        return;
    m_email->setText(m_cache->read<QString>(kSignInEmailKey).value_or(QString()));
}

void RegisterView::showTerms() {
    const PerformerTerms* terms = this->terms().value();
    if (!terms)
        return;
    auto* sheet = new TermsReader(*terms, m_openUrl, this);
    // Agreeing in the sheet has the same effect as ticking the box in the form.
    connect(sheet, &TermsReader::agreed, this, [this] { setAccepted(true); });
    sheet->open();
    emit termsShown(sheet);
}

void RegisterView::setAccepted(bool accepted) {
    // toggled fires only on a real change, so setting the same state again does nothing further.
    m_accept->setChecked(accepted);
}

// Entry 0 of the picker is the prompt, so the type at position i sits at i + 1: the third type, i
// = 2, is entry 3. An unknown slug, or a list that has not loaded, leaves index at 0 and clears
// the choice.
void RegisterView::chooseType(const QString& slug) {
    const QList<BusinessCategory>* list = m_categories.value();
    int index = 0;
    if (list) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (list->at(i).slug == slug)
                index = int(i) + 1;
        }
    }
    m_typePicker->setCurrentIndex(index);
    typePicked(index);
}

void RegisterView::typePicked(int index) {
    const QList<BusinessCategory>* list = m_categories.value();
    // Entry 0 and the -1 of an empty picker both mean no type. The type is stored as a copy, so it
    // stays valid when the list is replaced.
    if (list && index >= 1 && index <= list->size())
        m_type = list->at(index - 1);
    else
        m_type.reset();
    const QString text = typeFooter(m_type);
    m_typeFooter->setText(text);
    m_typeFooter->setVisible(!text.isEmpty());
    updateControls();
}

void RegisterView::setCategories(const Loadable<QList<BusinessCategory>>& categories) {
    // Stored before anything else, because typePicked() below looks the index up in m_categories.
    m_categories = categories;
    m_categoriesView->setLoad(m_categories, [this](const QList<BusinessCategory>& list) {
        // The choice survives a new list when its type is still offered.
        int keep = 0;
        m_typePicker->clear();
        m_typePicker->addItem(QStringLiteral("Choose\u2026"));
        for (qsizetype i = 0; i < list.size(); ++i) {
            m_typePicker->addItem(list[i].label, list[i].slug);
            // m_type still holds the earlier choice here. If that type has moved from position 0
            // to position 2, keep becomes 3 and the same type stays selected.
            if (m_type && list[i] == *m_type)
                keep = int(i) + 1;
        }
        m_typePicker->setCurrentIndex(keep);
    });
    // Refilling the picker does not emit activated, so the choice is brought into line by hand. A
    // type that is no longer offered leaves the picker at 0, which resets m_type.
    typePicked(m_typePicker->currentIndex());
    emit categoriesChanged();
}

void RegisterView::fitBio() {
    // Three lines at first, growing to six.
    const int lines = std::clamp(int(m_bio->document()->lineCount()), 3, 6);
    // The frame and the document margin count twice, for top and bottom; without them the last
    // line would be cut off.
    const int frame = 2 * m_bio->frameWidth() + int(m_bio->document()->documentMargin() * 2);
    m_bio->setFixedHeight(lines * m_bio->fontMetrics().lineSpacing() + frame);
}

void RegisterView::updateControls() {
    // The terms cannot be accepted before there is a version to accept.
    m_accept->setEnabled(terms().isLoaded());
    // The busy test keeps a second click from sending the registration twice.
    m_submit->setEnabled(canSubmit() && !m_action.isBusy());
}

void RegisterView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    prefillEmail();
    // Only the first show starts the loads; showing the screen again does not fetch anew. The
    // tasks start running when called and go on without being awaited, so the screen appears
    // without waiting for them.
    if (!m_loadsStarted) {
        m_loadsStarted = true;
        loadTerms();
        loadCategories();
    }
}

} // namespace vundel
