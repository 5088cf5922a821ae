/*
 * Shows one session under a shared toolbar, either as a live console with side column and feed or
 * as a draft page. setData() keeps a slim copy of each snapshot, updates the running counts and
 * passes the full snapshot to the feed; refresh() then derives what is shown from that state.
 * Buttons and confirmations send their commands through run(), which counts commands in flight,
 * shows failures and frees the controls again. Without a console the draft page shows and the
 * tools are hidden. Edit, QR, report and confirmation dialogs open one of a kind at a time.
 */
#include "screens/session/SessionContent.h"

#include "api/APIClient.h"
#include "api/APIError.h"
#include "api/DataCache.h"
#include "live/ConsoleSocket.h"
#include "model/TextFormatting.h"
#include "platform/Desktop.h"
#include "screens/common/CachedVenues.h"
#include "screens/session/AnnounceBar.h"
#include "screens/session/EditSessionSheet.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedSection.h"
#include "screens/session/GiftGoalCard.h"
#include "screens/session/GiftsHero.h"
#include "screens/session/LiveHeader.h"
#include "screens/session/LiveStats.h"
#include "screens/session/LiveTitle.h"
#include "screens/common/PlanningSeams.h"
#include "screens/session/ReportSheet.h"
#include "ui/Card.h"
#include "ui/Confirmation.h"
#include "ui/Divider.h"
#include "ui/ErrorText.h"
#include "ui/HeroButtonLabel.h"
#include "ui/Page.h"
#include "ui/SectionLabel.h"
#include "ui/StyledLabel.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/WideLabel.h"

#include <QApplication>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vundel {

namespace {

constexpr int kSideColumnWidth = 380;
constexpr int kDraftWidth = 760;
// 30,000 milliseconds, so the elapsed time is brought up to date twice a minute.
constexpr int kElapsedTickMs = 30 * 1000;

// The console view keeps the session, totals and blocks, never the feed's lists: a copy of
// those would make the socket copy them whole on its next frame.
Snapshot withoutLists(const Snapshot& data) {
    // Fields not copied here keep their defaults in m_data. Code that starts to read another field
    // from m_data has to add it here too.
    Snapshot kept;
    kept.session = data.session;
    kept.totals = data.totals;
    kept.reactions = data.reactions;
    kept.blocked = data.blocked;
    kept.cursor = data.cursor;
    return kept;
}

QDialog* makeSheet(QWidget* owner, const QString& title, int width) {
    // The parent is the whole window, so the sheet is modal to that window and does not depend on
    // the widget that opened it.
    auto* sheet = new QDialog(owner->window());
    sheet->setWindowTitle(title);
    sheet->setWindowModality(Qt::WindowModal);
    // The sheet deletes itself on closing, so a plain pointer to it must not be used after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumWidth(width);
    return sheet;
}

/// The announce bar's strip along the window's bottom edge, on the bar colour.
class BarPlate : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Looks the colour up at each paint, so a changed palette shows at the next repaint.
        p.fillRect(rect(), Theme::barColor(palette()));
    }
};

} // namespace

// Builds both layouts up front and switches between them later. The build methods read m_data and
// create m_feed and the other widgets, so they run before the signals are connected and before the
// first refresh().
SessionContent::SessionContent(const AppContext& context, const Snapshot& data,
                               ConsoleSocket* console, QWidget* parent)
    : QWidget(parent), m_context(context), m_data(withoutLists(data)), m_console(console),
      m_venues(new ScreenVenues(context, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolbar());
    layout->addWidget(new Divider(Qt::Horizontal, 0, this));
    m_layouts = new QStackedWidget(this);
    m_liveLayout = buildLiveLayout();
    m_draftLayout = buildDraftLayout();
    m_layouts->addWidget(m_liveLayout);
    m_layouts->addWidget(m_draftLayout);
    layout->addWidget(m_layouts, 1);

    m_elapsedTick.setInterval(kElapsedTickMs);
    connect(&m_elapsedTick, &QTimer::timeout, this, &SessionContent::refreshElapsed);
    // The console may be null; the page then shows the session without commands.
    if (m_console) {
        connect(m_console, &LiveSocket::statusChanged, this, &SessionContent::refresh);
        m_feed->setConsole(m_console);
    }
    if (context.desktop)
        connect(context.desktop, &Desktop::applicationBecameActive, this,
                [this] { markActive(true); });
    // Filters the whole application, because clicks go to child widgets and would not reach an
    // event handler of this widget reliably. Qt drops the filter when this object is destroyed.
    qApp->installEventFilter(this);
    connect(m_venues, &ScreenVenues::changed, this, &SessionContent::refresh);

    // The feed and the counts need the full snapshot with its lists, not the slim m_data.
    // refresh() comes last because it shows the counts.
    m_feed->setSnapshot(data);
    updateCounts(data, std::nullopt);
    refresh();
}

SessionContent::~SessionContent() {
    // The sheets are children of the window rather than of this widget, so without this they could
    // stay open after it is gone.
    for (QDialog* d : {static_cast<QDialog*>(m_endDialog), static_cast<QDialog*>(m_cancelDialog),
                       static_cast<QDialog*>(m_qrSheet), static_cast<QDialog*>(m_editSheet),
                       static_cast<QDialog*>(m_reportSheet)}) {
        if (d)
            d->deleteLater();
    }
}

// Needs m_toolbarLayout, so buildToolbar() creates that first. The order of the calls is the order
// on screen and in m_tools.
QToolButton* SessionContent::addTool(const QString& title, const QString& symbol,
                                     const QString& help, bool destructive) {
    auto* button = new QToolButton(this);
    button->setText(title);
    button->setAccessibleName(title);
    // An empty symbol means a button with text only.
    button->setToolButtonStyle(symbol.isEmpty() ? Qt::ToolButtonTextOnly
                                                : Qt::ToolButtonTextBesideIcon);
    if (!symbol.isEmpty())
        button->setIcon(destructive ? Symbols::icon(symbol, Theme::redColor(palette()))
                                    : Symbols::icon(symbol));
    button->setAutoRaise(true);
    if (!help.isEmpty())
        button->setToolTip(help);
    if (destructive) {
        QPalette pal = button->palette();
        // Colours the text of this one button; the icon was given the same red above.
        pal.setColor(QPalette::ButtonText, Theme::redColor(palette()));
        button->setPalette(pal);
        button->setProperty("destructive", true);
    }
    m_toolbarLayout->addWidget(button);
    m_tools.push_back(button);
    return button;
}

// Creates the buttons for all session states at once; refresh() decides which of them show.
QWidget* SessionContent::buildToolbar() {
    auto* bar = new QWidget(this);
    m_toolbarLayout = new QHBoxLayout(bar);
    m_toolbarLayout->setContentsMargins(20, 8, 12, 8);
    m_toolbarLayout->setSpacing(4);
    m_title = new StyledLabel(m_data.session.title, TextStyle::headline, Theme::Ink::primary, bar);
    m_title->setTextFormat(Qt::PlainText);
    m_toolbarLayout->addWidget(m_title);
    // Sits beside the plain title in the same layout. refresh() shows this one while the session
    // is running and the other one otherwise.
    m_liveTitle =
        new LiveTitle(m_data.session.title, m_data.session.state == SessionState::live, bar);
    m_toolbarLayout->addWidget(m_liveTitle);
    // Pushes the tools to the right edge.
    m_toolbarLayout->addStretch(1);
    m_editTool = addTool(QStringLiteral("Edit details"), QStringLiteral("pencil"),
                         QStringLiteral("Edit title, schedule, goal and poster"), false);
    m_qrTool = addTool(QStringLiteral("QR code"), QStringLiteral("qrcode"),
                       QStringLiteral("Show your QR code"), false);
    m_pauseTool =
        addTool(QStringLiteral("Pause"), QStringLiteral("pause"),
                QStringLiteral("Pause: fans can’t send gifts until you open again"), false);
    m_resumeTool = addTool(QStringLiteral("Open again"), QStringLiteral("play"), {}, false);
    m_endTool =
        addTool(QStringLiteral("End session"), {}, QStringLiteral("End this live session"), true);
    m_cancelTool = addTool(QStringLiteral("Cancel performance"), QStringLiteral("xmark.circle"),
                           QStringLiteral("Cancel this performance"), true);
    connect(m_editTool, &QToolButton::clicked, this, &SessionContent::showEditSheet);
    connect(m_qrTool, &QToolButton::clicked, this, &SessionContent::showQRSheet);
    connect(m_pauseTool, &QToolButton::clicked, this,
            [this] { run(ConsoleCommand::session(SessionAction::pause)); });
    connect(m_resumeTool, &QToolButton::clicked, this,
            [this] { run(ConsoleCommand::session(SessionAction::resume)); });
    connect(m_endTool, &QToolButton::clicked, this, &SessionContent::showEndDialog);
    connect(m_cancelTool, &QToolButton::clicked, this, &SessionContent::showCancelDialog);
    return bar;
}

// Sets up a side column of fixed width that scrolls on its own and a feed that takes the remaining
// width. It creates the widgets that refresh() fills, and the live error label.
QWidget* SessionContent::buildLiveLayout() {
    auto* live = new QWidget(this);
    auto* row = new QHBoxLayout(live);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* side = new QScrollArea(live);
    side->setFrameShape(QFrame::NoFrame);
    // Makes the column follow the width of the viewport, so only its height can need scrolling.
    side->setWidgetResizable(true);
    side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    side->setFixedWidth(kSideColumnWidth);
    auto* column = new QWidget(side);
    column->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(20);
    m_header = new LiveHeader(column);
    stack->addWidget(m_header);
    m_hero = new GiftsHero(column);
    stack->addWidget(m_hero);
    m_stats = new LiveStats(column);
    stack->addWidget(m_stats);
    auto* goalCard = new Card(16, column);
    m_goal = new GiftGoalCard;
    goalCard->setContent(m_goal);
    stack->addWidget(goalCard);
    connect(m_goal, &GiftGoalCard::editRequested, this, &SessionContent::showEditSheet);
    // Sends the same command as the toolbar's button of that name; refresh() shows both only while
    // the session is paused.
    m_openAgain = new WideLabel(QStringLiteral("Open again"), QStringLiteral("play.fill"), column);
    m_openAgain->setProminent(true);
    m_openAgain->setControlSize(WideLabel::ControlSize::large);
    connect(m_openAgain, &QPushButton::clicked, this,
            [this] { run(ConsoleCommand::session(SessionAction::resume)); });
    stack->addWidget(m_openAgain);
    m_liveError = new ErrorText(column);
    stack->addWidget(m_liveError);
    stack->addStretch(1);
    side->setWidget(column);
    row->addWidget(side);
    row->addWidget(new Divider(Qt::Vertical, 0, live));

    auto* feedColumn = new QWidget(live);
    auto* feedStack = new QVBoxLayout(feedColumn);
    feedStack->setContentsMargins(0, 0, 0, 0);
    feedStack->setSpacing(0);
    m_feed = new FeedSection(feedColumn);
    feedStack->addWidget(m_feed, 1);
    // Holds the divider and the bar together, so refresh() can hide both with one call when the
    // session is not live.
    m_announceSlot = new QWidget(feedColumn);
    auto* slotLayout = new QVBoxLayout(m_announceSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    slotLayout->addWidget(new Divider(Qt::Horizontal, 0, m_announceSlot));
    auto* padded = new BarPlate(m_announceSlot);
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(14, 14, 14, 14);
    m_announce = new AnnounceBar(padded);
    paddedLayout->addWidget(m_announce);
    slotLayout->addWidget(padded);
    feedStack->addWidget(m_announceSlot);
    connect(m_announce, &AnnounceBar::sendRequested, this, [this](const QString& text) {
        // Tracked rather than used through this, as the callback runs only after the server has
        // answered.
        QPointer<AnnounceBar> bar = m_announce;
        // The text stays until the server has the announcement; a failure keeps it to resend.
        run(ConsoleCommand::announce(text), [bar] {
            if (bar)
                bar->setText(QString());
        });
    });
    // The signal comes only when the first command starts and the last one ends, so the bar stays
    // busy across overlapping commands.
    connect(this, &SessionContent::busyChanged, m_announce, &AnnounceBar::setBusy);
    row->addWidget(feedColumn, 1);

    connect(m_feed, &FeedSection::reportRequested, this, &SessionContent::showReportSheet);
    // The feed announces its unblocks by signal; these connections put their errors in the same
    // labels that run() uses.
    connect(m_feed, &FeedSection::unblockStarted, this, &SessionContent::clearError);
    connect(m_feed, &FeedSection::unblockFailed, this, &SessionContent::setError);
    return live;
}

// Builds the page for a session that is not running: subtitle, error, start button and the two
// cards. Texts that depend on the session are left empty here and set by refresh().
QWidget* SessionContent::buildDraftLayout() {
    auto* page = new Page(kDraftWidth, this);
    m_subtitle = new StyledLabel({}, TextStyle::subheadline, Theme::Ink::secondary);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    page->addWidget(m_subtitle);
    // A second label, since the live one sits in the other layout; setError() and clearError()
    // keep the two alike.
    m_draftError = new ErrorText;
    page->addWidget(m_draftError);
    m_start =
        new HeroButtonLabel(QStringLiteral("Start live session"), QStringLiteral("record.circle"),
                            Theme::heroRed(palette()), Qt::white, false);
    m_start->setMaximumWidth(420);
    connect(m_start, &QAbstractButton::clicked, this,
            [this] { run(ConsoleCommand::session(SessionAction::start)); });
    page->addWidget(m_start);

    auto* cards = new QWidget;
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->setAlignment(Qt::AlignTop);

    auto* poster = new Card(16, cards);
    auto* posterContent = new QWidget;
    auto* posterStack = new QVBoxLayout(posterContent);
    posterStack->setContentsMargins(0, 0, 0, 0);
    posterStack->setSpacing(8);
    posterStack->addWidget(new SectionLabel(QStringLiteral("Poster")));
    posterStack->addWidget(makePosterEditor(m_context, m_data.session, posterContent));
    m_posterCaption = new StyledLabel({}, TextStyle::footnote, Theme::Ink::secondary);
    m_posterCaption->setWordWrap(true);
    posterStack->addWidget(m_posterCaption);
    poster->setContent(posterContent);
    // The poster takes the spare width, while the QR card beside it keeps its fixed 280 pixels.
    row->addWidget(poster, 1, Qt::AlignTop);

    auto* qr = new Card(16, cards);
    qr->setFixedWidth(280);
    auto* qrContent = new QWidget;
    auto* qrStack = new QVBoxLayout(qrContent);
    qrStack->setContentsMargins(0, 0, 0, 0);
    qrStack->setSpacing(8);
    qrStack->addWidget(new SectionLabel(QStringLiteral("Your QR code")));
    qrStack->addWidget(makeQRCodeCard(m_context, false, qrContent));
    auto* qrCaption =
        new StyledLabel(QStringLiteral("Fans who scan it join this session once you go live."),
                        TextStyle::footnote, Theme::Ink::secondary);
    qrCaption->setWordWrap(true);
    qrStack->addWidget(qrCaption);
    qr->setContent(qrContent);
    row->addWidget(qr, 0, Qt::AlignTop);
    page->addWidget(cards);
    return page;
}

// Replaces the state with a new snapshot. A change tells what is different from the last one, and
// none means that everything may be.
void SessionContent::setData(const Snapshot& data, std::optional<SnapshotChange> change) {
    m_data = withoutLists(data);
    // Has to come before the feed's call, which moves change away.
    updateCounts(data, change);
    m_feed->setSnapshot(data, std::move(change));
    refresh();
}

// Keeps the fan set and message count current without walking the lists for each added item. The
// shortcuts hold only if the earlier snapshots came through here too, since they build on the
// counts so far.
void SessionContent::updateCounts(const Snapshot& data,
                                  const std::optional<SnapshotChange>& change) {
    using Kind = SnapshotChange::Kind;
    const Kind kind = change ? change->kind : Kind::whole;
    // A new gift is looked for at the end of the list. If the id there differs, the shortcut does
    // not apply and the code falls through to the full count.
    if (kind == Kind::tipAdded && !data.tips.isEmpty() && data.tips.last().id == change->id) {
        // With fans A and B, another gift from A leaves 2 and one from C makes 3.
        m_fans.insert(data.tips.last().senderAccountId);
        return;
    }
    // Messages are checked at the front of their list, unlike gifts.
    if (kind == Kind::messageAdded && !data.messages.isEmpty() &&
        data.messages.first().id == change->id) {
        // Other kinds, such as announcements, add 0 but still end here, since the count stays
        // right without a recount.
        m_messageCount += data.messages.first().kind == MessageKind::message ? 1 : 0;
        return;
    }
    // These kinds leave both counts as they are.
    if (kind == Kind::other || kind == Kind::requestAdded || kind == Kind::requestReplaced)
        return;
    // Counts from scratch, for a whole snapshot, for the remaining kinds and for additions whose
    // id did not match.
    m_fans.clear();
    for (const ConsoleTip& t : std::as_const(data.tips))
        m_fans.insert(t.senderAccountId);
    // Only the message count is taken from here. The senders are collected above as a set, because
    // later gifts must be checked against it and a bare number would not allow that.
    m_messageCount = LiveStats::counts(data).messages;
}

// Needs a console as well as an active state, so a live session without a console is shown in the
// draft layout.
bool SessionContent::isRunning() const {
    return m_console && isActive(m_data.session.state);
}

QString SessionContent::errorMessage() const {
    // One label is enough to ask, as both are always set and cleared together.
    return m_liveError->message();
}

// None when the session has no venue or when the list does not hold it, for instance before the
// venues have arrived; the changed signal then triggers another refresh().
std::optional<Venue> SessionContent::venue() const {
    if (!m_data.session.venueId)
        return std::nullopt;
    for (const Venue& v : m_venues->list()) {
        if (v.id == *m_data.session.venueId)
            return v;
    }
    return std::nullopt;
}

QString SessionContent::subtitle() const {
    QStringList parts;
    if (const auto v = venue())
        parts << v->name + QStringLiteral(" · ") + v->locationLabel;
    if (m_data.session.scheduledStartAt)
        parts << abbreviatedDateTimeText(*m_data.session.scheduledStartAt);
    // Joining only the parts that exist leaves no stray dot: a session with just a date gives the
    // date alone, and one with neither gives an empty text, for which refresh() hides the label.
    return parts.join(QStringLiteral(" · "));
}

// Sets widgets from the current state alone, so it can be called after any change and as often as
// needed. With a console, a draft offers Edit details and Cancel performance; a live session Edit
// details, QR code, Pause and End session; a paused one Edit details, Open again and End session.
void SessionContent::refresh() {
    const Session& s = m_data.session;
    const bool hasConsole = m_console != nullptr;
    const bool running = isRunning();
    const bool live = s.state == SessionState::live;
    const bool paused = s.state == SessionState::paused;
    setWindowTitle(s.title);

    m_title->setText(s.title);
    m_title->setVisible(!running);
    m_liveTitle->setTitle(s.title);
    m_liveTitle->setLive(live);
    m_liveTitle->setVisible(running);
    m_editTool->setVisible(hasConsole);
    m_qrTool->setVisible(hasConsole && live);
    m_pauseTool->setVisible(hasConsole && live);
    m_resumeTool->setVisible(hasConsole && paused);
    m_endTool->setVisible(hasConsole && (live || paused));
    m_cancelTool->setVisible(hasConsole && s.state == SessionState::draft);

    m_layouts->setCurrentWidget(running ? m_liveLayout : m_draftLayout);
    if (running) {
        m_header->set(s, m_console ? m_console->status() : LiveSocket::Status::closed, venue());
        m_hero->setAmountMinor(m_data.totals.netMinor);
        m_hero->setAnimating(live);
        // Uses the counts kept by updateCounts(), as m_data has no lists to count. Unchanged
        // numbers return early there, so a refresh for another reason does not disturb them.
        m_stats->setCounts(
            {m_fans.size(), m_messageCount, m_data.reactions ? m_data.reactions->total : 0});
        m_goal->set(s.tipGoal, m_data.totals.count);
        m_openAgain->setVisible(paused);
        m_openAgain->setEnabled(!isBusy());
        m_announceSlot->setVisible(live);
    } else {
        // The hero is on the hidden layout now and should not keep animating.
        m_hero->setAnimating(false);
        const QString sub = subtitle();
        m_subtitle->setText(sub);
        m_subtitle->setVisible(!sub.isEmpty());
        m_start->setVisible(hasConsole);
        m_start->setEnabled(!isBusy());
        m_posterCaption->setText(
            s.scheduledStartAt
                ? QStringLiteral("Scheduled for ") + abbreviatedDateTimeText(*s.scheduledStartAt) +
                      QStringLiteral(". Fans who scan your QR code see this poster until you go "
                                     "live.")
                : QStringLiteral("Optional. Without one, fans see your profile picture."));
    }
    refreshElapsed();
}

void SessionContent::refreshElapsed() {
    // Runs on the timer, on showing and at each refresh(), so a new start time appears without
    // waiting for the next tick.
    m_hero->setElapsed(formatDuration(m_data.session.startedAt, std::nullopt));
}

QStringList SessionContent::toolbarItems() const {
    QStringList items;
    for (QToolButton* b : m_tools) {
        // Asks for the explicit hidden flag instead of isVisible(), which would be false for each
        // button as long as the window itself is not shown.
        if (!b->isHidden())
            items << b->text();
    }
    return items;
}

// Finds hidden buttons too, and gives null when no title matches.
QToolButton* SessionContent::toolbarButton(const QString& title) const {
    for (QToolButton* b : m_tools) {
        if (b->text() == title)
            return b;
    }
    return nullptr;
}

// Pairs with endCommand(). With two overlapping commands the counter goes 1, 2, 1, 0:
// busyChanged(true) is sent at the first step and busyChanged(false) at the last, with nothing in
// between.
void SessionContent::beginCommand() {
    if (++m_inFlight == 1)
        emit busyChanged(true);
    refresh();
}

void SessionContent::endCommand() {
    if (--m_inFlight == 0)
        emit busyChanged(false);
    // Also runs while other commands are still out, to bring the buttons in line with the present
    // state.
    refresh();
}

void SessionContent::setError(const std::exception_ptr& error) {
    // A cancelled request is no failure to show, so the labels stay as they are.
    if (!error || isCancellation(error))
        return;
    // Writes to both labels, so the message stays in view if the session changes state and the
    // layout switches.
    m_liveError->setError(error);
    m_draftError->setError(error);
}

void SessionContent::clearError() {
    m_liveError->clear();
    m_draftError->clear();
}

// Sends one command and calls then only if it succeeded. The parameters are taken by value because
// they live on in the coroutine after the caller has returned; a reference to the caller's
// temporary would dangle.
QCoro::Task<void> SessionContent::run(ConsoleCommand command, std::function<void()> then) {
    QPointer<ConsoleSocket> console = m_console;
    // Without a console nothing is sent, nothing is counted and then is not called.
    if (!console)
        co_return;
    // Taken before the first wait, so it can tell afterwards whether this object may still be
    // used.
    const ScreenLife::Guard guard = m_life.guard();
    // Every command counts: the first to finish does not free controls another still holds.
    beginCommand();
    clearError();
    std::exception_ptr error;
    try {
        co_await console->send(std::move(command));
    } catch (...) {
        // Only stored here; setError() uses members and has to wait for the guard check.
        error = std::current_exception();
    }
    // Leaves without endCommand() too, as the counter belongs to the object that must no longer be
    // touched.
    if (!guard)
        co_return;
    if (error)
        setError(error);
    else if (then)
        then();
    // Comes after the error or the callback, so the controls are freed once the result is in
    // place.
    endCommand();
}

// Does nothing without a console. Returning to the application passes true, a click passes false.
void SessionContent::markActive(bool force) {
    if (m_console)
        m_console->markActive(force);
}

bool SessionContent::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees events of all kinds of objects, so the type has to be checked before the
    // cast to a widget below.
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // isAncestorOf() is false for widgets in another window, so clicks in a dialog do not
        // count as activity here.
        if (w == this || isAncestorOf(w))
            markActive(false);
    }
    // Only looks on; the click goes on to its widget.
    return false;
}

void SessionContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first tick comes a full 30 seconds after the start, and the text may be old after a time
    // hidden, so it is renewed at once.
    refreshElapsed();
    m_elapsedTick.start();
}

void SessionContent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Nobody sees the elapsed time while the page is hidden; showEvent() starts the timer again.
    m_elapsedTick.stop();
}

// Asks before ending. The last function given to the question tells whether the session is still
// active, since a snapshot may change the state while the box is open.
void SessionContent::showEndDialog() {
    if (m_endDialog)
        return;
    m_endDialog = Confirmation::ask(
                      this,
                      {.title = QStringLiteral("End this live session?"),
                       .message = QStringLiteral(
                           "Fans can no longer send gifts or messages. You can’t restart it."),
                       .action = QStringLiteral("End session"),
                       .keep = QStringLiteral("Keep performing")},
                      [this] { run(ConsoleCommand::session(SessionAction::end)); },
                      [this] { return isActive(m_data.session.state); })
                      .box;
}

void SessionContent::showCancelDialog() {
    if (m_cancelDialog)
        return;
    // A draft that went live while the question was open is no longer the performer's to
    // cancel from here.
    m_cancelDialog = Confirmation::ask(
                         this,
                         {.title = QStringLiteral("Cancel this performance?"),
                          .action = QStringLiteral("Cancel performance"),
                          .keep = QStringLiteral("Keep it")},
                         [this] { run(ConsoleCommand::session(SessionAction::cancel)); },
                         [this] { return m_data.session.state == SessionState::draft; })
                         .box;
}

void SessionContent::showQRSheet() {
    if (m_qrSheet)
        return;
    QDialog* sheet = makeSheet(this, QStringLiteral("Scan to join"), 420);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(makeQRCodeCard(m_context, true, sheet), 1);
    auto* buttons = new QDialogButtonBox(sheet);
    buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    layout->addWidget(buttons);
    m_qrSheet = sheet;
    // Returns at once and leaves the sheet open, so the pointer is stored before this to stop a
    // second click from opening another.
    sheet->open();
}

void SessionContent::showEditSheet() {
    if (m_editSheet)
        return;
    QDialog* sheet = nullptr;
    if (m_console) {
        sheet = new EditSessionSheet(m_context, m_data.session, m_console, window());
        // Sets the same modality and deletion that makeSheet() gives the other branch.
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        sheet = makeSheet(this, QStringLiteral("Edit performance"), 520);
    }
    m_editSheet = sheet;
    sheet->open();
}

// Opens the sheet for one feed item and tells the feed which item it is for as long as the sheet
// is open.
void SessionContent::showReportSheet(const FeedItem& item) {
    if (m_reportSheet)
        return;
    // Kept as a copy of its own, so it does not depend on the feed's item staying alive.
    m_reporting = item;
    m_feed->setReporting(m_reporting);
    QDialog* sheet = nullptr;
    if (m_console) {
        // Only the starting state; the sheet follows later block changes through the console
        // itself.
        const bool alreadyBlocked = ReportSheet::isBlocked(m_data.blocked, item.senderAccountId());
        sheet = new ReportSheet(item, alreadyBlocked, m_console, window());
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        sheet = makeSheet(this, QStringLiteral("Report"), 440);
    }
    // However the sheet closes, nothing is being reported any more.
    connect(sheet, &QDialog::finished, this, [this] {
        m_reporting.reset();
        m_feed->setReporting(std::nullopt);
    });
    m_reportSheet = sheet;
    sheet->open();
}

} // namespace vundel
