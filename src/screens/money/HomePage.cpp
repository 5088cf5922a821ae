/*
 * Lays out the balance with the go-live button over it, the QR code row and the newest sessions,
 * and keeps them in step with the live store. Its signals lead to showBalance() and
 * showSessions(), which read the store again; showSessions() also renews the button through
 * syncHero(). Two reloading tasks fetch the balance and the venues. Starting an old session again
 * goes through goLiveAgain() and reuse(), with m_reuseBusy barring a second start until the first
 * has ended.
 */
#include "screens/money/HomePage.h"

#include "api/APIClient.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "model/SessionOrder.h"
#include "model/TextFormatting.h"
#include "screens/common/CachedVenues.h"
#include "screens/common/GoLiveAgain.h"
#include "screens/common/OpenSession.h"
#include "screens/common/PlanningSeams.h"
#include "screens/common/ReloadingTask.h"
#include "screens/money/BalanceCard.h"
#include "screens/money/SessionListView.h"
#include "ui/Card.h"
#include "ui/HeroButtonLabel.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/PageHeading.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"

#include <QKeySequence>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace vundel {

namespace {

QString shortcutText(QKeyCombination keys) {
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

/// The card with the hero laid over its lower edge: the hero's bottom lies 24 points below
/// the card's, and it keeps 32 points from either side. Below the hero it keeps the room its
/// shadow falls in, so the shadow lies over the card and is not cut under the hero.
class BalanceHero : public QWidget {
public:
    static constexpr int kShadowRoom = HeroButtonLabel::kShadowReach;

    BalanceHero(BalanceCard* card, HeroButtonLabel* hero, QWidget* parent = nullptr)
        : QWidget(parent), m_card(card), m_hero(hero) {
        card->setParent(this);
        hero->setParent(this);
        // Both are children of the same widget and overlap, so the button must be on top to be
        // seen whole and clicked.
        hero->raise();
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The height is fixed because neither the card's height nor the overhang depends on the
        // width.
        setFixedHeight(BalanceCard::kFullHeight + 24 + kShadowRoom);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_card->setGeometry(0, 0, width(), BalanceCard::kFullHeight);
        // Half of 64 is the margin on either side: a width of 400 gives a button of 336, a width
        // of 700 reaches the limit of 420, and below 64 the result is held at 0.
        const int heroWidth = std::max(0, std::min(420, width() - 64));
        const int heroHeight = m_hero->sizeHint().height();
        // Measured up from the widget's bottom: without the shadow's room, the button ends 24
        // below the card whatever its own height is.
        m_hero->setGeometry((width() - heroWidth) / 2, height() - kShadowRoom - heroHeight,
                            heroWidth, heroHeight);
    }

private:
    BalanceCard* m_card;
    HeroButtonLabel* m_hero;
};

} // namespace

// Chooses among three looks: no session, a paused one, and any other state, which is shown as
// live. The caller therefore has to pass the live session and not just any session.
HomePage::Hero HomePage::heroFor(const std::optional<Session>& liveSession) {
    const QString openHelp =
        QStringLiteral("Open the live console (") + shortcutText(Qt::CTRL | Qt::Key_L) + u')';
    if (!liveSession)
        return {QStringLiteral("GO LIVE"), QStringLiteral("record.circle"), false, false,
                QStringLiteral("Go live (") + shortcutText(Qt::CTRL | Qt::Key_N) + u')'};
    if (liveSession->state == SessionState::paused)
        return {QStringLiteral("PAUSED · OPEN AGAIN"), QStringLiteral("pause.circle.fill"), true,
                false, openHelp};
    return {QStringLiteral("YOU’RE LIVE · OPEN"), QStringLiteral("record.circle.fill"), false, true,
            openHelp};
}

QList<Session> HomePage::recent(QList<Session> sessions) {
    sortNewestFirst(sessions);
    // Checked first because resize() would also lengthen a shorter list with default sessions. Ten
    // become eight, three stay three.
    if (sessions.size() > kRecentCount)
        sessions.resize(kRecentCount);
    return sessions;
}

HomePage::HomePage(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("homePage"));
    m_venues = cachedVenues(context.cache);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new Page(760, this);
    layout->addWidget(page);

    m_card = new BalanceCard(BalanceLoadable::loading(), false, context.preferences);
    m_hero = new HeroButtonLabel(QStringLiteral("GO LIVE"), QStringLiteral("record.circle"),
                                 Theme::heroRed(palette()), Qt::white);
    // The QR card stands in the same block, so that the 32 points below the hero can hold
    // the hero's shadow.
    auto* top = new QWidget;
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(0);
    topColumn->addWidget(new BalanceHero(m_card, m_hero));
    // The widget above already ends in the shadow's room, so that part is taken off the gap. With
    // a reach of 20, for instance, 12 would be added here to make 32.
    topColumn->addSpacing(32 - BalanceHero::kShadowRoom);
    auto* qr = new Card(16);
    qr->setContent(makeQRCodeRow(context, true, nullptr));
    topColumn->addWidget(qr);
    page->addWidget(top);

    auto* recentBlock = new QWidget;
    auto* column = new QVBoxLayout(recentBlock);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(QStringLiteral("Recent sessions")));
    m_empty =
        new StyledLabel(QStringLiteral("No sessions yet."), TextStyle::body, Theme::Ink::secondary);
    m_empty->setContentsMargins(0, 8, 0, 8);
    column->addWidget(m_empty);
    m_list = new SessionListView(context.network);
    m_list->setReuseGiven(true);
    column->addWidget(m_list);
    m_sessionsView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), recentBlock);
    page->addWidget(m_sessionsView);

    connect(m_hero, &QAbstractButton::clicked, this, &HomePage::heroClicked);
    connect(m_list, &SessionListView::openRequested, this, &HomePage::open);
    connect(m_list, &SessionListView::reuseConfirmed, this, &HomePage::goLiveAgain);
    connect(m_sessionsView, &LoadView::retryRequested, this, [this] {
        if (m_context.live)
            m_context.live->refresh();
    });
    if (context.live) {
        connect(context.live, &LiveStore::balanceChanged, this, &HomePage::showBalance);
        connect(context.live, &LiveStore::sessionsChanged, this, &HomePage::showSessions);
    }
    // Shows what the store holds now, before any signal; without a store, the second call still
    // sets the button's look.
    showBalance();
    showSessions();

    // The balance task holds this guarded pointer and not the page, so its coroutine touches no
    // member of the page after a wait.
    QPointer<LiveStore> live(context.live);
    m_balanceTask = new ReloadingTask(this, context.connectivity,
                                      [live](CancelToken) { return loadBalance(live); });
    m_venuesTask = new ReloadingTask(this, context.connectivity, [this](CancelToken cancel) {
        return loadVenues(std::move(cancel));
    });
}

QCoro::Task<void> HomePage::loadBalance(QPointer<LiveStore> live) {
    if (live)
        co_await live->reloadBalance();
}

void HomePage::showBalance() {
    if (m_context.live)
        m_card->setEarnings(m_context.live->balance());
}

// The button is renewed before the check for a store, so that it has its title and colours without
// one too.
void HomePage::showSessions() {
    syncHero();
    if (!m_context.live)
        return;
    // Going live again is offered while no session is live and no start is under way.
    // setReuseBusy() calls this method to bring the rows up to date with the flag.
    m_list->setCanReuse(!m_context.live->liveSession() && !m_reuseBusy);
    m_sessionsView->setLoad(m_context.live->sessions(), [this](const QList<Session>& all) {
        QList<SessionListEntry> entries;
        const QList<Session> shown = recent(all);
        for (const Session& s : shown) {
            // Stays empty when the session has no venue or its id is not among the venues held;
            // the row is made all the same.
            std::optional<Venue> venue;
            if (s.venueId)
                for (const Venue& v : m_venues)
                    if (v.id == *s.venueId) {
                        venue = v;
                        break;
                    }
            // The divider is judged against the last row shown, not the last of all sessions, or
            // the eighth row of a longer list would keep its line.
            entries.append(SessionListEntry::sessionRow(s, venue, false, s.id != shown.last().id));
        }
        m_list->sessions()->setEntries(entries);
        m_empty->setVisible(all.isEmpty());
        m_list->setVisible(!all.isEmpty());
    });
}

void HomePage::syncHero() {
    // The session is copied so that a click opens the one the button announced, even if the store
    // has moved on since.
    m_heroSession = m_context.live ? m_context.live->liveSession() : std::nullopt;
    const Hero hero = heroFor(m_heroSession);
    m_hero->setTitle(hero.title);
    m_hero->setSystemImage(hero.symbol);
    // The colours are looked up in the current palette at each call, which is why a palette change
    // has to come through here again.
    m_hero->setFill(hero.yellow ? Theme::yellowColor(palette()) : Theme::heroRed(palette()));
    m_hero->setInk(hero.yellow ? QColor(Qt::black) : QColor(Qt::white));
    m_hero->setPulsing(hero.pulsing);
    m_hero->setToolTip(hero.help);
    m_hero->setAccessibleName(hero.title);
}

void HomePage::changeEvent(QEvent* event) {
    // The hero's red and yellow follow the appearance.
    if (event->type() == QEvent::PaletteChange)
        syncHero();
    QWidget::changeEvent(event);
}

// Opens the session last shown on the button; with none, it asks the router for the new session
// screen, or does nothing without a router.
void HomePage::heroClicked() {
    // Over the live session as the hero showed it.
    if (m_heroSession)
        open(*m_heroSession);
    else if (m_context.router)
        m_context.router->setShowNewSession(true);
}

void HomePage::open(const Session& session) {
    if (m_context.router)
        openSession(*m_context.router, session);
}

QCoro::Task<void> HomePage::loadVenues(CancelToken cancel) {
    // Taken before the wait, since the page may be gone when the venues arrive; it is checked
    // before m_venues is written.
    auto guard = m_life.guard();
    // Nothing shows when the load fails: the venues already held stay.
    std::optional<QList<Venue>> venues =
        co_await refreshCachedVenues(m_context.api(), m_context.cache, std::move(cancel));
    if (!guard || !venues)
        co_return;
    // The new venues have to be stored before showSessions(), which looks them up for the rows.
    m_venues = std::move(*venues);
    showSessions();
}

void HomePage::setReuseBusy(bool busy) {
    if (m_reuseBusy == busy)
        return;
    // The flag is set before the rows are redrawn, as showSessions() reads it, and the signal
    // comes last, so listeners find the page already up to date. A call with the same value emits
    // nothing.
    m_reuseBusy = busy;
    showSessions();
    emit reuseBusyChanged(busy);
}

// Tests the state again at the moment of confirming, because the rows' offer may be out of date by
// then. A second confirmation during a start also ends here.
void HomePage::goLiveAgain(const Session& session) {
    // Confirmed after another session went live: no second one.
    if (m_reuseBusy || (m_context.live && m_context.live->liveSession()))
        return;
    reuse(session);
}

// Takes the session by value, since the caller's reference may no longer be valid once this has
// waited.
QCoro::Task<void> HomePage::reuse(Session session) {
    const ScreenLife::Guard alive = m_life.guard();
    // Set before the first wait, so that goLiveAgain() already turns down another call when
    // control returns to the caller.
    setReuseBusy(true);
    // Runs on when the home page went meanwhile: the started session still opens.
    co_await vundel::goLiveAgain(m_context.live, m_context.router, m_alert, std::move(session));
    // Without this check the flag would be written, and the signal emitted, on a page that no
    // longer exists.
    if (alive)
        setReuseBusy(false);
}

} // namespace vundel
