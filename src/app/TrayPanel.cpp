/*
 * Builds three pages once and shows the one that fits the sign-in state and the live session.
 * Signals from the account, the live store, its console and earnings sockets and the hide-balance
 * preference end in refresh(), which redraws a visible panel and merely marks a hidden one stale.
 * bringUpToDate() does the redraw from the shared stores, so what is shown is derived rather than
 * kept here. The buttons act through the router and the main window callback, except pause and
 * resume, which go over the console socket in a coroutine that may outlive the panel.
 */
#include "app/TrayPanel.h"

#include "api/AuthModel.h"
#include "appstate/Preferences.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "screens/session/ActivityRowView.h"
#include "screens/session/LiveTitle.h"
#include "ui/ActivityRow.h"
#include "ui/BrandMark.h"
#include "ui/Divider.h"
#include "ui/ErrorText.h"
#include "ui/FittedText.h"
#include "ui/HeroButtonLabel.h"
#include "ui/NumberRoll.h"
#include "ui/StyledLabel.h"
#include "ui/Theme.h"
#include "ui/WideLabel.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vundel {

namespace {

// Inks are worked out again whenever the palette changes (light and dark).
StyledLabel* label(const QString& text, TextStyle style, QFont::Weight weight, QWidget* parent,
                   Theme::Ink ink = Theme::Ink::primary) {
    auto* l = new StyledLabel(text, style, ink, parent);
    l->setWeight(weight);
    return l;
}

// Changes the label in place and hands back the same pointer, so a call can wrap label() inside
// addWidget().
StyledLabel* secondary(StyledLabel* l) {
    l->setInk(Theme::Ink::secondary);
    return l;
}

// One line with digits of equal width, cut at its end rather than shrunk.
FittedText* bigMoney(int pixelSize, QWidget* parent) {
    auto* amount = new FittedText({}, TextStyle::largeTitle, QFont::Bold, 1.0, parent);
    amount->setPixelSize(pixelSize);
    // Equal digits keep the amount from shifting sideways while the roll counts through its
    // values.
    amount->setTabularFigures(true);
    return amount;
}

QPushButton* borderless(const QString& title, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Hiding is tested first, so the dots also cover missing earnings and do not tell whether a
// balance has loaded.
QString TrayPanel::balanceText(bool hide, const std::optional<Earnings>& earnings) {
    if (hide)
        return QString::fromUtf8("\u2022\u2022\u2022\u2022\u2022\u2022 RWF");
    if (!earnings)
        return QString::fromUtf8("\u2014");
    return formatRWF(earnings->availableMinor);
}

// Without a snapshot the count reads as 0, giving "0 gifts"; a count of 1 takes the singular. With
// no start time the list holds one part, so join() adds no separator.
QString TrayPanel::summaryLine(const std::optional<Snapshot>& snapshot, const Session& session,
                               const QDateTime& now) {
    const qint64 count = snapshot ? snapshot->totals.count : 0;
    QStringList parts{QString::number(count) +
                      (count == 1 ? QStringLiteral(" gift") : QStringLiteral(" gifts"))};
    if (session.startedAt)
        parts << formatDuration(session.startedAt, std::nullopt, now);
    return parts.join(QStringLiteral(" \u00B7 "));
}

// Walks back from the end: six tips come out as indexes 5, 4, 3, 2. Fewer than four come out
// whole, and an empty list starts the loop at -1 and stays empty.
QList<ConsoleTip> TrayPanel::recentTips(const QList<ConsoleTip>& tips) {
    QList<ConsoleTip> out;
    for (qsizetype i = tips.size() - 1; i >= 0 && out.size() < 4; --i)
        out.append(tips[i]);
    return out;
}

TrayPanel::TrayPanel(const AppContext& context, Preferences* preferences,
                     std::function<void()> openWindow, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_context(context), m_preferences(preferences), m_openWindow(std::move(openWindow)) {
    setWindowTitle(QStringLiteral("VUNDEL"));
    setObjectName(QStringLiteral("trayPanel"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    // The window follows the layout's size hint, so showing or hiding a page or a gift row resizes
    // the panel without further code.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(8);
    brand->addWidget(new BrandMark(20, this));
    brand->addWidget(label(QStringLiteral("VUNDEL"), TextStyle::headline, QFont::Bold, this));
    brand->addWidget(
        secondary(label(QStringLiteral("Business"), TextStyle::subheadline, QFont::Light, this)));
    brand->addStretch(1);
    column->addLayout(brand);

    // One page shows at a time, and only it takes room: each section is as tall as its own
    // content (a stack would give every page the height of the tallest).
    auto* sections = new QVBoxLayout;
    sections->setSpacing(0);
    column->addLayout(sections);

    // A: not signed in (or not ready).
    m_signedOut = new QWidget(this);
    {
        auto* v = new QVBoxLayout(m_signedOut);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        StyledLabel* hint = secondary(label(QStringLiteral("Sign in to follow your gifts here."),
                                            TextStyle::body, QFont::Normal, m_signedOut));
        hint->setWordWrap(true);
        v->addWidget(hint);
        auto* open = WideLabel::actionButton(QStringLiteral("Open VUNDEL"), true, m_signedOut);
        open->setControlSize(WideLabel::ControlSize::large);
        connect(open, &QPushButton::clicked, this, &TrayPanel::openMainWindow);
        v->addWidget(open);
    }
    sections->addWidget(m_signedOut);

    // B: the live card.
    m_live = new QWidget(this);
    {
        auto* v = new QVBoxLayout(m_live);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        auto* head = new QVBoxLayout;
        head->setSpacing(4);
        m_liveTitle = new LiveTitle({}, true, m_live);
        // With its width hint ignored, a long session title takes the width there is instead of
        // asking for more.
        m_liveTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        head->addWidget(m_liveTitle);
        m_liveAmount = bigMoney(30, m_live);
        m_liveAmount->setObjectName(QStringLiteral("liveAmount"));
        m_liveRoll = new NumberRoll(m_liveAmount, this);
        // The roll reports each number it passes through, and the text is formatted here;
        // bringUpToDate() sets the roll and leaves this label alone.
        connect(m_liveRoll, &NumberRoll::shownChanged, m_liveAmount,
                [this](qint64 shown) { m_liveAmount->setText(formatRWF(shown)); });
        head->addWidget(m_liveAmount);
        m_summary = secondary(label({}, TextStyle::caption, QFont::Normal, m_live));
        head->addWidget(m_summary);
        v->addLayout(head);
        auto* gifts = new QVBoxLayout;
        gifts->setSpacing(10);
        v->addLayout(gifts);
        m_liveGifts = makeGiftRows(gifts, m_live);
        auto* buttons = new QHBoxLayout;
        m_openConsole = WideLabel::actionButton(QStringLiteral("Open console"), true, m_live);
        m_openConsole->setControlSize(WideLabel::ControlSize::large);
        // The session is looked up at the click, not when the button is made, so a session that
        // has ended by then makes the click do nothing.
        connect(m_openConsole, &QPushButton::clicked, this, [this] {
            if (const auto session = m_context.live->liveSession())
                openConsole(*session);
        });
        buttons->addWidget(m_openConsole);
        m_pause = WideLabel::actionButton(QStringLiteral("Pause"), false, m_live);
        m_pause->setControlSize(WideLabel::ControlSize::large);
        // The argument is the state the session is in now, not the one wanted: a paused session
        // passes true, which setPaused() turns into resume.
        connect(m_pause, &QPushButton::clicked, this, [this] {
            if (const auto session = m_context.live->liveSession())
                setPaused(session->state == SessionState::paused);
        });
        buttons->addWidget(m_pause);
        v->addLayout(buttons);
    }
    sections->addWidget(m_live);

    // C: ready, no session running.
    m_noSession = new QWidget(this);
    {
        auto* v = new QVBoxLayout(m_noSession);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(12);
        auto* balance = new QVBoxLayout;
        balance->setSpacing(2);
        balance->addWidget(secondary(
            label(QStringLiteral("Balance"), TextStyle::caption, QFont::Normal, m_noSession)));
        m_balance = bigMoney(26, m_noSession);
        m_balance->setObjectName(QStringLiteral("balanceAmount"));
        balance->addWidget(m_balance);
        v->addLayout(balance);
        m_goLive = new HeroButtonLabel(QStringLiteral("Go live"), QStringLiteral("record.circle"),
                                       Theme::heroRed(palette()), Qt::white, false, m_noSession);
        connect(m_goLive, &QAbstractButton::clicked, this, &TrayPanel::goLive);
        v->addWidget(m_goLive);
        auto* gifts = new QVBoxLayout;
        gifts->setSpacing(10);
        v->addLayout(gifts);
        m_earningsGifts = makeGiftRows(gifts, m_noSession);
    }
    sections->addWidget(m_noSession);
    for (QWidget* page : {m_signedOut, m_live, m_noSession}) {
        // 330 less the column's two margins of 16 leaves 298, so page and margins add up to the
        // panel's width whatever the page holds.
        page->setFixedWidth(kWidth - 32);
        page->hide();
    }

    // Sits outside the pages, so a failed pause stays readable even if the section changes in the
    // meantime.
    m_error = new ErrorText(this);
    column->addWidget(m_error);
    column->addWidget(new Divider(Qt::Horizontal, 0, this));
    auto* footer = new QHBoxLayout;
    m_open = borderless(QStringLiteral("Open VUNDEL"), this);
    connect(m_open, &QPushButton::clicked, this, &TrayPanel::openMainWindow);
    footer->addWidget(m_open);
    footer->addStretch(1);
    m_quit = borderless(QStringLiteral("Quit"), this);
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Queued, so the button finishes handling its click before the application starts to quit.
    connect(m_quit, &QPushButton::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);
    footer->addWidget(m_quit);
    column->addLayout(footer);

    AuthModel* auth = context.auth;
    LiveStore* live = context.live;
    // Each of these changes can alter the section or its content. They share one slot because a
    // refresh rereads everything; there is no partial update to keep in step.
    connect(auth, &AuthModel::stateChanged, this, &TrayPanel::refresh);
    connect(auth, &AuthModel::performerChanged, this, &TrayPanel::refresh);
    connect(live, &LiveStore::sessionsChanged, this, &TrayPanel::refresh);
    connect(live, &LiveStore::balanceChanged, this, &TrayPanel::refresh);
    connect(live->console(), &ConsoleSocket::snapshotChanged, this, &TrayPanel::refresh);
    connect(live->console(), &LiveSocket::statusChanged, this, &TrayPanel::refresh);
    connect(live->earnings(), &EarningsSocket::earningsChanged, this, &TrayPanel::refresh);
    connect(live->earnings(), &EarningsSocket::giftsChanged, this, &TrayPanel::refresh);
    connect(live->earnings(), &LiveSocket::statusChanged, this, &TrayPanel::refresh);
    // Preferences may be null; the balance is then shown unhidden, as the test in bringUpToDate()
    // allows for that too.
    if (preferences)
        connect(preferences, &Preferences::hideBalanceChanged, this, &TrayPanel::refresh);
    // The panel is not visible yet, so this just leaves it marked stale; the pages are first
    // filled when it opens or when an accessor asks.
    refresh();
}

// The account is tested before the session, so a live session still held by the store does not
// show while the account is not ready.
TrayPanel::Section TrayPanel::section() const {
    if (m_context.auth->state().kind() != AuthModel::State::Kind::ready)
        return Section::signedOut;
    return m_context.live->liveSession() ? Section::live : Section::noSession;
}

void TrayPanel::showEvent(QShowEvent* event) {
    // The summary's elapsed time does not tick; it is fresh whenever the panel opens.
    bringUpToDate();
    QWidget::showEvent(event);
}

void TrayPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // A popup: once it had the focus, losing it hides the panel.
    if (isActiveWindow()) {
        // Remembered because a panel that has just been shown may see activation changes before it
        // gets the focus; without this flag it would hide at once.
        m_wasActive = true;
    } else if (m_wasActive && isVisible()) {
        m_wasActive = false;
        // The time is noted for hidByFocusLoss(): a click on the tray icon first takes the focus,
        // hiding the panel, and then arrives as a request to toggle it.
        m_focusLost = Clock::now();
        hide();
    }
}

// With withinMs at 300, a panel hidden 120 ms ago gives true and one hidden 500 ms ago gives
// false. A visible panel, or one that has not yet lost the focus, gives false.
bool TrayPanel::hidByFocusLoss(qint64 withinMs) const {
    return !isVisible() && m_focusLost &&
           Clock::now() - *m_focusLost <= std::chrono::milliseconds(withinMs);
}

// However many signals arrive while the panel is hidden, they cost one flag; the next catchUp() or
// opening does the work once.
void TrayPanel::refresh() {
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    bringUpToDate();
}

// The content comes first: measured the other way round, the panel would be placed with the height
// of the page it showed last.
void TrayPanel::prepareToShow() {
    bringUpToDate();
    adjustSize();
}

// Lets the const accessors refresh the widgets of a hidden panel. The const_cast needs the panel
// itself not to be a const object.
void TrayPanel::catchUp() const {
    if (m_stale)
        const_cast<TrayPanel*>(this)->bringUpToDate();
}

// Fills the page of the current section from the stores. showPage() must come first in each case,
// since it also clears gift rows that the case then fills.
void TrayPanel::bringUpToDate() {
    m_stale = false;
    ++m_refreshes;
    switch (section()) {
    case Section::signedOut:
        showPage(m_signedOut);
        break;
    case Section::live: {
        showPage(m_live);
        // Dereferenced without a test because section() has just found a live session, and nothing
        // between the two calls gives up control.
        const Session session = *m_context.live->liveSession();
        const bool paused = session.state == SessionState::paused;
        ConsoleSocket* console = m_context.live->console();
        const std::optional<Snapshot>& snapshot = console->snapshot();
        m_liveTitle->setTitle(session.title);
        m_liveTitle->setLive(!paused);
        // The first total of a session's console shows at once; it counts from then on.
        if (!snapshot) {
            // Forgetting the session here makes the next snapshot jump to its total instead of
            // counting up from 0.
            m_liveRoll->jumpTo(0);
            m_rolledSession.reset();
        } else if (m_rolledSession != snapshot->session.id) {
            // For example, a first total of 5000 shows as it is; a later 7000 for the same session
            // takes the branch below and counts from 5000. Another session's id jumps again, so
            // one session's total does not roll into another's.
            m_liveRoll->jumpTo(snapshot->totals.netMinor);
            m_rolledSession = snapshot->session.id;
        } else {
            m_liveRoll->setValue(snapshot->totals.netMinor);
        }
        m_summary->setText(summaryLine(snapshot, session));
        showGifts(m_liveGifts, snapshot ? recentTips(snapshot->tips) : QList<ConsoleTip>());
        m_pause->setTitle(paused ? QStringLiteral("Open again") : QStringLiteral("Pause"));
        // Needs a live console socket, as the command travels over it, and no command still under
        // way.
        m_pause->setEnabled(!m_busy && console->status() == LiveSocket::Status::live);
        break;
    }
    case Section::noSession: {
        showPage(m_noSession);
        m_balance->setText(balanceText(m_preferences && m_preferences->hideBalance(),
                                       m_context.live->currentEarnings()));
        // Not knowing yet counts as allowed, so the button is there until the store says
        // otherwise. Gifts from the earnings socket take its place when going live is not allowed.
        const bool allowed = m_context.live->goLiveAllowed().value_or(true);
        m_goLive->setVisible(allowed);
        QList<ConsoleTip> gifts;
        if (!allowed) {
            if (const auto& all = m_context.live->earnings()->gifts())
                gifts = all->mid(0, 4);
        }
        showGifts(m_earningsGifts, gifts);
        break;
    }
    }
    // The layout's fixed size follows its content; nothing to measure here.
}

QWidget* TrayPanel::currentPage() const {
    catchUp();
    for (QWidget* page : {m_signedOut, m_live, m_noSession}) {
        // isHidden() tells whether the page itself was hidden; isVisible() would be false for
        // every page while the panel is closed.
        if (!page->isHidden())
            return page;
    }
    return nullptr;
}

// Hides the other pages before showing the wanted one, so two pages do not take room together. The
// signed-out page has no rows, so its turn clears the earnings rows, even when the no-session page
// is about to show; callers therefore fill rows afterwards.
void TrayPanel::showPage(QWidget* page) {
    for (QWidget* other : {m_signedOut, m_live, m_noSession}) {
        if (other == page)
            continue;
        other->hide();
        // Its gifts go with it: they come back from fresh data when it shows again.
        showGifts(other == m_live ? m_liveGifts : m_earningsGifts, {});
    }
    page->show();
}

QList<ActivityRowView*> TrayPanel::makeGiftRows(QVBoxLayout* list, QWidget* parent) {
    // Four rows made once; a frame changes their items, never the widgets.
    QList<ActivityRowView*> rows;
    for (int i = 0; i < 4; ++i) {
        auto* row = new ActivityRowView(parent);
        row->setObjectName(QStringLiteral("giftRow"));
        row->hide();
        list->addWidget(row);
        rows.append(row);
    }
    return rows;
}

// Row i takes gift i and the remaining rows are hidden: two gifts fill rows 0 and 1 and hide 2 and
// 3. Gifts beyond the number of rows are dropped, and an empty list clears the section.
void TrayPanel::showGifts(const QList<ActivityRowView*>& rows, const QList<ConsoleTip>& gifts) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i < gifts.size()) {
            rows[i]->setItem(FeedItem::gift(gifts[i]));
            rows[i]->show();
        } else {
            rows[i]->hide();
        }
    }
}

// An empty std::function throws when called, so a panel made without a callback does nothing here.
void TrayPanel::openMainWindow() {
    if (m_openWindow)
        m_openWindow();
}

// The window is opened first, then the router steers it. An active session goes to the live
// section, its id set before the switch; one that has ended is pushed as a session page.
void TrayPanel::openConsole(const Session& session) {
    openMainWindow();
    if (isActive(session.state)) {
        m_context.router->setLiveSessionId(session.id);
        m_context.router->setSection(Router::Section::live());
    } else {
        m_context.router->push(Router::Destination::session(session.id));
    }
}

void TrayPanel::goLive() {
    openMainWindow();
    m_context.router->setShowNewSession(true);
}

// A coroutine: after co_await the panel or the store may be gone. The guard watches the panel and
// the QPointer the store, and both are locals so they can be read even then.
QCoro::Task<void> TrayPanel::setPaused(bool paused) {
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<LiveStore> live = m_context.live;
    if (m_busy || !live)
        co_return;
    // Set before the refresh, which disables the button on a visible panel; the test above also
    // turns away a second call while the first is waiting.
    m_busy = true;
    m_error->setMessage({});
    refresh();
    std::exception_ptr error;
    try {
        co_await live->console()->send(
            ConsoleCommand::session(paused ? SessionAction::resume : SessionAction::pause));
    } catch (...) {
        error = std::current_exception();
    }
    // The session list is the source of truth: reloaded at once, so the icon,
    // the card and this button follow the new state also with the window closed.
    if (!error && live)
        live->refresh();
    // Up to here only locals are touched after the wait, so the store is reloaded even if the
    // panel has been destroyed. Members may be used from here on.
    if (!guard)
        co_return;
    m_busy = false;
    // A failed command leaves the session list alone and shows its error; the busy flag is already
    // cleared, so the button can be tried again.
    if (error)
        m_error->setError(error);
    refresh();
}

QString TrayPanel::liveAmountText() const {
    catchUp();
    return formatRWF(m_liveRoll->value());
}
QString TrayPanel::summaryText() const {
    catchUp();
    return m_summary->text();
}
QString TrayPanel::balanceShown() const {
    catchUp();
    return m_balance->text();
}
QStringList TrayPanel::giftRows() const {
    catchUp();
    QStringList out;
    QWidget* page = currentPage();
    // The search is limited to the current page, as both gift pages hold rows of their own. The
    // signed-out page has none and gives an empty list.
    for (const ActivityRowView* row : page->findChildren<ActivityRowView*>()) {
        if (row->isHidden())
            continue;
        const FeedItem& item = row->item();
        out << (item.hasText() ? item.author() + QStringLiteral(": ") + *item.text()
                               : item.author());
    }
    return out;
}
QStringList TrayPanel::giftAmounts() const {
    catchUp();
    QStringList out;
    QWidget* page = currentPage();
    for (const ActivityRowView* row : page->findChildren<ActivityRowView*>()) {
        if (!row->isHidden())
            out << ActivityRow::amountText(row->item().entry());
    }
    return out;
}
QPushButton* TrayPanel::pauseButton() const {
    catchUp();
    return m_pause;
}
QAbstractButton* TrayPanel::goLiveButton() const {
    catchUp();
    // Asks whether the button would show if the panel were open, so a closed panel still gives the
    // right answer. Null on the other pages and when going live is not allowed.
    return m_goLive->isVisibleTo(this) ? m_goLive : nullptr;
}
// No catchUp() here or in the two accessors below: these buttons are made once and a refresh does
// not change them.
QPushButton* TrayPanel::openConsoleButton() const {
    return m_openConsole;
}
QPushButton* TrayPanel::openButton() const {
    return m_open;
}
QPushButton* TrayPanel::quitButton() const {
    return m_quit;
}
QString TrayPanel::errorShown() const {
    catchUp();
    return m_error->message();
}

} // namespace vundel
