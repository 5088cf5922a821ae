/*
 * Shows a session's result as one page: heading, earnings card, activity feed and a button to go
 * live again. The constructor builds the widgets without their data, and refresh() then writes
 * texts and visibility from m_data, so new data and a changed venue list both take that one path.
 * The button follows canReuse(), which syncReuse() applies after each refresh, when the live
 * store's sessions change, and around a running reuse(). Going live again passes through
 * showReuseDialog(), whose confirmation starts reuse(), and m_reuseBusy blocks a second start
 * until that ends.
 */
#include "screens/session/SessionSummaryView.h"

#include "api/APIClient.h"
#include "api/APIError.h"
#include "api/DataCache.h"
#include "api/Loadable.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "screens/common/CachedVenues.h"
#include "screens/common/ReuseConfirmation.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedSection.h"
#include "screens/session/FeedView.h"
#include "ui/AccessibleElement.h"
#include "ui/Card.h"
#include "ui/Confirmation.h"
#include "ui/Divider.h"
#include "ui/FittedText.h"
#include "ui/Page.h"
#include "ui/PageHeading.h"
#include "ui/PageToolbar.h"
#include "ui/PlainToolTip.h"
#include "ui/StyledLabel.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vundel {

namespace {

// The "s" goes on for every count but 1, so zero reads "0 minutes". The word must be one that
// forms its plural this way.
QString plural(qint64 n, const char* one) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(one) +
           (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

SessionSummaryView::SessionSummaryView(const AppContext& context, const Snapshot& data,
                                       QWidget* parent)
    : QWidget(parent), m_context(context), m_data(data) {
    // Needed before refresh() runs at the end of the constructor, because venue() searches its
    // list.
    m_venues = new ScreenVenues(context, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bar carries the session's title, as the window's own bar would.
    m_bar = new PageToolbar(m_data.session.title, this);
    m_reuse = new QToolButton;
    m_reuse->setText(QStringLiteral("Go live again"));
    m_reuse->setIcon(Symbols::icon(QStringLiteral("arrow.clockwise")));
    m_reuse->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_reuse->setAutoRaise(true);
    m_bar->addAction(m_reuse);
    layout->addWidget(m_bar);
    connect(m_reuse, &QToolButton::clicked, this, &SessionSummaryView::showReuseDialog);

    auto* page = new Page(760, this);
    auto* header = new QWidget;
    auto* headerStack = new QVBoxLayout(header);
    headerStack->setContentsMargins(0, 0, 0, 0);
    headerStack->setSpacing(4);
    m_title = new StyledLabel({}, TextStyle::title, Theme::Ink::primary, header);
    m_title->setWeight(QFont::Bold);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    headerStack->addWidget(m_title);
    m_venue = new StyledLabel({}, TextStyle::subheadline, Theme::Ink::secondary, header);
    m_venue->setTextFormat(Qt::PlainText);
    headerStack->addWidget(m_venue);
    m_date = new StyledLabel({}, TextStyle::subheadline, Theme::Ink::secondary, header);
    headerStack->addWidget(m_date);
    page->addWidget(header);

    auto* card = new Card(16);
    auto* cardContent = new QWidget;
    auto* cardStack = new QVBoxLayout(cardContent);
    cardStack->setContentsMargins(0, 10, 0, 10);
    cardStack->setSpacing(4);
    m_madeLabel =
        new StyledLabel(QStringLiteral("You made"), TextStyle::subheadline, Theme::Ink::secondary);
    // One line, shrinking to half its size before it would be cut.
    m_amount = new FittedText({}, TextStyle::largeTitle, QFont::Bold, 0.5);
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setTabularFigures(true);
    m_stats = new StyledLabel({}, TextStyle::caption, Theme::Ink::secondary);
    m_cancelled = new StyledLabel(QStringLiteral("Cancelled before going live"),
                                  TextStyle::subheadline, Theme::Ink::secondary);
    for (StyledLabel* l : {m_madeLabel, m_stats, m_cancelled})
        l->setAlignment(Qt::AlignCenter);
    cardStack->addWidget(m_madeLabel);
    cardStack->addWidget(m_amount);
    cardStack->addWidget(m_stats);
    cardStack->addWidget(m_cancelled);
    card->setContent(cardContent);
    // Read as one sentence, not as its three lines.
    readAsOneElement(card);
    m_card = card;
    page->addWidget(card);

    auto* feed = new QWidget;
    auto* feedStack = new QVBoxLayout(feed);
    feedStack->setContentsMargins(0, 8, 0, 0);
    feedStack->setSpacing(16);
    feedStack->addWidget(new PageHeading(QStringLiteral("Activity")));
    m_empty = new StyledLabel(QStringLiteral("No messages or gifts in this session."),
                              TextStyle::subheadline, Theme::Ink::secondary);
    feedStack->addWidget(m_empty);
    m_model = new FeedModel(this);
    m_feed = new FeedView;
    // The rows stand on the page's own edges, 24 points apart; the stack's spacing puts the
    // first 16 points under the heading.
    m_feed->setPadding(QMargins());
    m_feed->setRowPadding(0);
    m_feed->setSpacing(24);
    m_feed->setFitsContent(true);
    m_feed->setModel(m_model);
    feedStack->addWidget(m_feed);
    page->addWidget(feed);
    layout->addWidget(page, 1);

    // The summary offers copying only: no report, no block.
    connect(m_feed, &FeedView::contextMenuRequestedFor, this, [this](int row, const QPoint& at) {
        const FeedItem& item = m_model->at(row);
        // A row without text gets no menu at all, rather than an empty one.
        if (!item.hasText())
            return;
        auto* menu = new QMenu(this);
        // popup() returns at once, so the menu has to outlive this handler and deletes itself when
        // it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Taken as a copy because the feed's rows can be replaced by a refresh while the menu is
        // still open.
        const QString text = *item.text();
        connect(menu->addAction(QStringLiteral("Copy message")), &QAction::triggered, menu,
                [text] { FeedSection::copyToPasteboard(text); });
        menu->popup(at);
    });
    // A session starting or ending elsewhere changes what canReuse() answers, without any new data
    // arriving here.
    if (m_context.live)
        connect(m_context.live, &LiveStore::sessionsChanged, this, &SessionSummaryView::syncReuse);
    // The venue list can change after the page is built; a full refresh then fills the venue line
    // and the place named in the tooltip.
    connect(m_venues, &ScreenVenues::changed, this, &SessionSummaryView::refresh);
    refresh();
}

SessionSummaryView::~SessionSummaryView() {
    // The pointer is a QPointer, so a question that was already deleted reads as null here.
    if (m_confirm)
        m_confirm->deleteLater();
}

void SessionSummaryView::setData(const Snapshot& data) {
    m_data = data;
    refresh();
}

// Counts whole minutes and drops the seconds left over: 3,725 seconds are 62 minutes, which gives
// "1 hour 2 minutes".
QString SessionSummaryView::durationText(const std::optional<Date>& start,
                                         const std::optional<Date>& end, const Date& now) {
    if (!start)
        return QStringLiteral("\u2014");
    const qint64 seconds = start->secsTo(end.value_or(now));
    // An end 90 seconds before the start would give -1, which is raised to 0.
    const qint64 minutes = std::max<qint64>(0, seconds / 60);
    if (minutes < 60)
        return plural(minutes, "minute");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    QString text = plural(hours, "hour");
    // Full hours stand alone: 7,200 seconds are 120 minutes with a rest of 0, so the text stays "2
    // hours".
    if (rest != 0)
        text += QLatin1Char(' ') + plural(rest, "minute");
    return text;
}

QString SessionSummaryView::statsLine(const Snapshot& data, const Date& now) {
    QStringList parts{QStringLiteral("in ") +
                      durationText(data.session.startedAt, data.session.endedAt, now)};
    // Reactions may be absent or total 0, and both leave the duration alone. An hour with one
    // reaction reads "in 1 hour · 1 reaction".
    if (data.reactions && data.reactions->total > 0)
        parts << plural(data.reactions->total, "reaction");
    return parts.join(QStringLiteral(" · "));
}

// Empty both when the session names no venue and when its id is not in the list at the moment, so
// callers need a fallback for either case.
std::optional<Venue> SessionSummaryView::venue() const {
    if (!m_data.session.venueId)
        return std::nullopt;
    for (const Venue& v : m_venues->list()) {
        if (v.id == *m_data.session.venueId)
            return v;
    }
    return std::nullopt;
}

QString SessionSummaryView::placeName() const {
    if (const auto v = venue())
        return v->name;
    return m_data.session.title;
}

// This one rule enables the button, guards the opening of the question and is handed to the
// question as its own check. A change here reaches all three.
bool SessionSummaryView::canReuse() const {
    return !m_reuseBusy && !(m_context.live && m_context.live->liveSession());
}

// Chooses by state just as refresh() does: every state other than ended counts as cancelled. The
// amount's label is filled even then, so its text alone would not tell the two apart.
QString SessionSummaryView::earningsText() const {
    if (m_data.session.state != SessionState::ended)
        return m_cancelled->text();
    return m_amount->text();
}

QString SessionSummaryView::shownStats() const {
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the page as a whole is not on screen, and the text would be lost.
    return m_stats->isHidden() ? QString() : m_stats->text();
}

QString SessionSummaryView::venueLine() const {
    return m_venue->isHidden() ? QString() : m_venue->text();
}

QString SessionSummaryView::dateLine() const {
    return m_date->isHidden() ? QString() : m_date->text();
}

// Rewrites everything that depends on m_data, so it can run any number of times, and a line hidden
// by one snapshot comes back with the next.
void SessionSummaryView::refresh() {
    const Session& s = m_data.session;
    setWindowTitle(s.title);
    m_bar->setTitle(s.title);
    m_title->setText(s.title);
    const std::optional<Venue> v = venue();
    m_venue->setText(v ? v->name + QStringLiteral(" · ") + v->locationLabel : QString());
    m_venue->setVisible(v.has_value());
    // The real start wins over the planned one. With neither, the date line is hidden instead of
    // leaving an empty row.
    const std::optional<Date> when = s.startedAt ? s.startedAt : s.scheduledStartAt;
    m_date->setText(when ? dayText(when) + QStringLiteral(" · ") + shortTimeText(*when)
                         : QString());
    m_date->setVisible(when.has_value());
    // The card has two faces: label, amount and stats for an ended session, or the single
    // cancelled line for any other state. Their visibility is always set together so that the two
    // never mix.
    const bool ended = s.state == SessionState::ended;
    m_madeLabel->setVisible(ended);
    m_amount->setVisible(ended);
    m_stats->setVisible(ended);
    m_cancelled->setVisible(!ended);
    m_amount->setText(formatRWF(m_data.totals.netMinor));
    m_stats->setText(statsLine(m_data));
    // Built from the labels' current texts, so it must come after the amount and the stats have
    // been set, or it would speak the previous snapshot's figures.
    m_card->setAccessibleName(ended ? m_madeLabel->text() + QLatin1Char(' ') + m_amount->text() +
                                          QLatin1Char(' ') + m_stats->text()
                                    : m_cancelled->text());
    // Nobody shows as blocked here.
    Snapshot shown = m_data;
    // Cleared on the copy only; data() still returns the snapshot with its blocked entries.
    shown.blocked.clear();
    m_model->setSnapshot(shown);
    // Asked after the model took the new snapshot, since the row count of the old one would decide
    // wrongly.
    m_empty->setVisible(m_model->rowCount() == 0);
    syncReuse();
}

// Needs to run after each change of m_reuseBusy, because canReuse() reads that flag and nothing
// else tells the button about it.
void SessionSummaryView::syncReuse() {
    m_reuse->setEnabled(canReuse());
    m_reuse->setToolTip(plainToolTip(QStringLiteral("Go live again at ") + placeName()));
}

void SessionSummaryView::showReuseDialog() {
    // While a question is open, m_confirm is set and another click does nothing. The pointer turns
    // null by itself once the box is deleted.
    if (m_confirm || !canReuse())
        return;
    // Another session that went live while the question was open keeps this one from
    // starting a second.
    m_confirm = Confirmation::ask(
                    this,
                    {.title = reuseConfirmationTitle(placeName()),
                     .message = reuseConfirmationMessage(m_data.session),
                     .action = QStringLiteral("Go live"),
                     .keep = QStringLiteral("Cancel"),
                     .irreversible = false},
                    [this] { reuse(); }, [this] { return canReuse(); })
                    .box;
}

// Runs as a coroutine on a view that may be destroyed while it waits. The confirmation drops the
// returned task, which does not stop it: a QCoro task starts at once and runs on without its
// handle.
QCoro::Task<void> SessionSummaryView::reuse() {
    if (m_reuseBusy || !m_context.live || !m_context.live->api())
        co_return;
    // Taken before the first suspension, while the view is certain to exist.
    const ScreenLife::Guard guard = m_life.guard();
    // Set before the wait, so the button is disabled and a second call returns early for as long
    // as this one runs.
    m_reuseBusy = true;
    syncReuse();
    // The routing happens even when this view went meanwhile.
    co_await goLiveAgain(m_context.live, m_context.router, m_alert, m_data.session);
    // A false guard means the view is gone, and its members must not be touched any more.
    if (!guard)
        co_return;
    m_reuseBusy = false;
    syncReuse();
}

} // namespace vundel
