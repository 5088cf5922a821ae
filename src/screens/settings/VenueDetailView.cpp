/*
 * Shows one venue with figure tiles, a maps link and its past performances. The constructor builds
 * the widgets, fills them from the cache and then sets up a ReloadingTask that calls load(); the
 * retry button calls it too. load() fetches the venue list for the header first and the history
 * second, and hands the results to setVenue() and setHistory(), which update state and widgets
 * together. A clicked row goes through openRow() to openPerformance(), which chooses between the
 * live section and a session page.
 */
#include "screens/settings/VenueDetailView.h"

#include "api/AuthModel.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "screens/common/ReloadingTask.h"
#include "screens/settings/MapsAddress.h"
#include "screens/settings/RowListView.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/PageHeading.h"
#include "ui/Skeleton.h"
#include "ui/StatTile.h"
#include "ui/StyledLabel.h"
#include "ui/Symbols.h"

#include <QBoxLayout>
#include <QEvent>
#include <QToolButton>

namespace vundel {

namespace {

constexpr int kMaxWidth = 760;
// The same key VenuesSettingsView caches its list under, so a venue from that list can be shown
// here before any request. The two must stay equal.
const QString kVenuesKey = QStringLiteral("venues");
const QString kDash(QChar(0x2014));

// One cache entry per venue: the id "42" gives "venue-history-42".
QString historyKey(const QString& venueId) {
    return QStringLiteral("venue-history-") + venueId;
}

// Searches the cached venue list for the id. No cache, no stored list and no match all give
// nullopt, which setVenue() shows as a hidden header.
std::optional<Venue> cachedVenue(DataCache* cache, const QString& venueId) {
    if (!cache)
        return std::nullopt;
    const std::optional<QList<Venue>> venues = cache->read<QList<Venue>>(kVenuesKey);
    if (!venues)
        return std::nullopt;
    for (const Venue& venue : *venues) {
        if (venue.id == venueId)
            return venue;
    }
    return std::nullopt;
}

} // namespace

// Without a cache the history starts in the loading state, so the skeleton has a state to stand
// for until load() delivers.
VenueDetailView::VenueDetailView(const AppContext& context, const QString& venueId, QWidget* parent)
    : QWidget(parent), m_context(context), m_venueId(venueId),
      m_history(context.cache
                    ? cachedLoadable<QList<VenuePerformance>>(*context.cache, historyKey(venueId))
                    : Loadable<QList<VenuePerformance>>::loading()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new Page(kMaxWidth, this);
    layout->addWidget(page);

    m_header = new QWidget;
    auto* header = new QVBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(20);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_name = new StyledLabel(QString(), TextStyle::title, Theme::Ink::primary, m_header);
    m_name->setWeight(QFont::Bold);
    m_name->setWordWrap(true);
    m_place = new StyledLabel(QString(), TextStyle::body, Theme::Ink::secondary, m_header);
    m_place->setWordWrap(true);
    titles->addWidget(m_name);
    titles->addWidget(m_place);
    header->addLayout(titles);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    m_performed = new StatTile(QStringLiteral("Performed"), QString(), {}, m_header);
    m_gifts = new StatTile(QStringLiteral("Gifts"), QString(), QString(), m_header);
    m_lastTime = new StatTile(QStringLiteral("Last time"), QString(), {}, m_header);
    tiles->addWidget(m_performed, 1);
    tiles->addWidget(m_gifts, 1);
    tiles->addWidget(m_lastTime, 1);
    header->addLayout(tiles);
    m_maps = new QToolButton(m_header);
    m_maps->setText(QStringLiteral("Open in Maps"));
    m_maps->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_maps->setAutoRaise(true);
    m_maps->setCursor(Qt::PointingHandCursor);
    m_maps->setIcon(
        Symbols::icon(QStringLiteral("mappin.and.ellipse"), Theme::accentColor(palette())));
    QPalette link = m_maps->palette();
    link.setColor(QPalette::ButtonText, Theme::accentColor(palette()));
    m_maps->setPalette(link);
    header->addWidget(m_maps, 0, Qt::AlignLeft);
    page->addWidget(m_header);

    auto* performances = new QWidget;
    auto* column = new QVBoxLayout(performances);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(QStringLiteral("Performances"), performances));
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    m_empty = new StyledLabel(QString::fromUtf8("You haven’t performed here yet."), TextStyle::body,
                              Theme::Ink::secondary, content);
    list->addWidget(m_empty);
    m_list = new RowListView(new RowListModel, content);
    m_list->setClickable(true);
    list->addWidget(m_list);
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), content, performances);
    column->addWidget(m_loadView);
    page->addWidget(performances);

    connect(m_maps, &QToolButton::clicked, this, [this] {
        // The address is worked out at the click, so it follows the venue shown now. An empty
        // m_openUrl falls back to the desktop opener.
        if (const std::optional<QUrl> url = mapsURL())
            (m_openUrl ? m_openUrl : desktopUrlOpener())(*url);
    });
    connect(m_list, &RowListView::rowClicked, this, &VenueDetailView::openRow);
    connect(m_loadView, &LoadView::retryRequested, this, [this] { load(m_life.token()); });

    // Both setters write to widgets made above, so they can only run from here on. They show the
    // cached state before the reloading task is created.
    setVenue(cachedVenue(context.cache, venueId));
    setHistory(m_history);
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return load(cancel); });
}

// The icon is drawn in a fixed colour and the style sheet holds a fixed colour name such as
// "#rrggbb", so neither follows a palette change by itself and both are set anew.
void VenueDetailView::tintMapsLink() {
    const QColor accent = Theme::accentColor(palette());
    m_maps->setIcon(Symbols::icon(QStringLiteral("mappin.and.ellipse"), accent));
    m_maps->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(accent.name()));
}

void VenueDetailView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintMapsLink();
}

QList<StatTile*> VenueDetailView::tiles() const {
    QList<StatTile*> shown;
    for (StatTile* tile : {m_performed, m_gifts, m_lastTime}) {
        // isHidden() tells whether the tile itself was hidden. isVisible() would also be false
        // while the window is not yet shown, and would leave out tiles that belong to the page.
        if (!tile->isHidden())
            shown.push_back(tile);
    }
    return shown;
}

std::optional<QUrl> VenueDetailView::mapsURL() const {
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // arguments, and hides the free function.
    return vundel::mapsURL(m_venue, settings::mapsBaseURL());
}

// Only exactly 1 takes the singular: 1 gives "1 time", 0 gives "0 times" and 3 gives "3 times".
QString VenueDetailView::timesText(qint64 count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" time") : QStringLiteral(" times"));
}

QString VenueDetailView::giftsText(qint64 count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" gift") : QStringLiteral(" gifts"));
}

// Turns a performance into a list row. The session id becomes the row's id, which openRow() later
// uses to find the performance again. A missing start shows as a dash in place of the date.
TextRow VenueDetailView::row(const VenuePerformance& p) {
    const QString start = p.startedAt ? abbreviatedDateTimeText(*p.startedAt) : kDash;
    return TextRow{p.sessionId,
                   p.title,
                   {start + QStringLiteral(" · ") + formatDuration(p.startedAt, p.endedAt)},
                   formatRWF(p.tipsGrossMinor),
                   giftsText(p.tipsCount),
                   {}};
}

// Takes nullopt for an unknown venue: the title falls back to "Venue" and the header is hidden,
// with its labels left as they were.
void VenueDetailView::setVenue(std::optional<Venue> venue) {
    m_venue = std::move(venue);
    setWindowTitle(m_venue ? m_venue->name : QStringLiteral("Venue"));
    m_header->setVisible(m_venue.has_value());
    if (m_venue) {
        m_name->setText(m_venue->name);
        // The location label stands in only when the venue has no address.
        m_place->setText(m_venue->address.value_or(m_venue->locationLabel));
        m_performed->setValue(timesText(m_venue->performances));
        m_gifts->setValue(formatRWF(m_venue->tipsGrossMinor));
        m_gifts->setHint(giftsText(m_venue->tipsCount));
        // The tile is hidden for a venue without a last date, which also takes it out of tiles().
        m_lastTime->setVisible(m_venue->lastPerformedAt.has_value());
        m_lastTime->setValue(dayText(m_venue->lastPerformedAt));
    }
    // mapsURL() reads m_venue, so this must follow the assignment above.
    m_maps->setVisible(mapsURL().has_value());
    emit venueChanged();
}

// Takes its argument by value, so the constructor can pass m_history itself to draw the cached
// state.
void VenueDetailView::setHistory(Loadable<QList<VenuePerformance>> history) {
    m_history = std::move(history);
    m_loadView->setLoad(m_history, [this](const QList<VenuePerformance>& list) {
        QList<TextRow> rows;
        for (const VenuePerformance& p : list)
            rows.push_back(row(p));
        // The empty text and the list exclude each other: no performances show the text, one or
        // more show the list.
        m_empty->setVisible(list.isEmpty());
        m_list->setVisible(!list.isEmpty());
        m_list->rowModel()->setItems(rows);
    });
    emit historyChanged();
}

// Refreshes header and history in turn. Whatever was suspended may return to a changed world, so
// the guard, the token and the client are checked again before members are touched.
QCoro::Task<void> VenueDetailView::load(CancelToken cancel) {
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<APIClient> api = m_context.api();
    if (!api)
        co_return;
    // Remembered to notice a session change during the first request; the venues fetched then
    // belong to the earlier session, and the history is not requested.
    const quint64 generation = api->sessionGeneration();
    std::optional<QList<Venue>> venues;
    try {
        venues = co_await api->fetchVenues(cancel);
    } catch (...) {
        // The header keeps what it showed; the history below still loads.
    }
    // The guard is tested first because the view may be gone after the wait, and the code below
    // uses its members.
    if (!guard || cancel.isCancelled() || !api || api->sessionGeneration() != generation)
        co_return;
    if (venues) {
        for (const Venue& venue : *venues) {
            // If the list came back without this venue, nothing matches and the header keeps its
            // present content.
            if (venue.id == m_venueId) {
                setVenue(venue);
                break;
            }
        }
    }
    Loadable<QList<VenuePerformance>> result = co_await refreshLoadable<QList<VenuePerformance>>(
        m_history, historyKey(m_venueId), api->fetchVenueHistory(m_venueId, cancel),
        m_context.cache, api);
    if (!guard || cancel.isCancelled())
        co_return;
    setHistory(std::move(result));
}

// Looks the clicked id up in the current history; without a loaded history, or with an id no
// longer in it, the click does nothing.
void VenueDetailView::openRow(const QString& sessionId) {
    if (const QList<VenuePerformance>* list = m_history.value()) {
        for (const VenuePerformance& p : *list) {
            if (p.sessionId == sessionId) {
                openPerformance(p);
                return;
            }
        }
    }
}

// An active session of the live store opens in the live section. One that has ended, or that the
// store doesn't hold or hasn't loaded, opens as a session page. Without a router nothing happens.
void VenueDetailView::openPerformance(const VenuePerformance& performance) {
    Router* router = m_context.router;
    if (!router)
        return;
    if (m_context.live) {
        if (const QList<Session>* sessions = m_context.live->sessions().value()) {
            for (const Session& session : *sessions) {
                if (session.id != performance.sessionId)
                    continue;
                if (isActive(session.state)) {
                    // The session is chosen before the section switches, so the live section
                    // already has the right one when it is shown.
                    router->setLiveSessionId(session.id);
                    router->setSection(Router::Section::live());
                } else {
                    router->push(Router::Destination::session(session.id));
                }
                return;
            }
        }
    }
    router->push(Router::Destination::session(performance.sessionId));
}

} // namespace vundel
