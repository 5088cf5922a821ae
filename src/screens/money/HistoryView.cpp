/*
 * Shows sessions of one filter, grouped under their venue. The sessions come from the live store,
 * the venues first from the cache and then from load(). showSessions() joins the two: it filters,
 * sorts, groups and flattens them into list entries, and runs again when the sessions, the filter
 * or the venues change. The steps matching, grouping and flattening are static and depend on their
 * arguments alone.
 */
#include "screens/money/HistoryView.h"

#include "api/APIClient.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "model/SessionOrder.h"
#include "model/TextFormatting.h"
#include "screens/common/CachedVenues.h"
#include "screens/common/OpenSession.h"
#include "screens/common/ReloadingTask.h"
#include "screens/money/SessionListView.h"
#include "ui/LoadView.h"
#include "ui/Page.h"
#include "ui/Skeleton.h"
#include "ui/StyledLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vundel {

HistoryView::HistoryView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("history"));
    setAccessibleName(title());
    // Gives the headings their names before load() has brought newer venues.
    m_venues = cachedVenues(context.cache);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The picker stands where a toolbar's centre would.
    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 12, 0);
    barRow->setSpacing(0);
    barRow->addStretch(1);
    m_filters = new QButtonGroup(this);
    m_filters->setExclusive(true);
    for (Filter f : {Filter::ended, Filter::upcoming}) {
        auto* button = new QPushButton(filterText(f));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setChecked(f == m_filter);
        button->setMinimumWidth(96);
        // The filter's number serves as the button's id, which filterButton() and the idClicked
        // handler turn back.
        m_filters->addButton(button, int(f));
        barRow->addWidget(button);
    }
    bar->setAccessibleName(QStringLiteral("Show"));
    barRow->addStretch(1);
    layout->addWidget(bar);

    auto* page = new Page(760, this);
    layout->addWidget(page, 1);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty =
        new StyledLabel(QStringLiteral("No sessions."), TextStyle::body, Theme::Ink::secondary);
    m_empty->setContentsMargins(0, 8, 0, 8);
    column->addWidget(m_empty);
    m_list = new SessionListView(context.network);
    column->addWidget(m_list);
    m_loadView = new LoadView(new Skeleton(Skeleton::Shape::rows(3)), content);
    page->addWidget(m_loadView);

    // idClicked comes from a user's click and not from setChecked(), so setFilter() can check a
    // button without being called again.
    connect(m_filters, &QButtonGroup::idClicked, this, [this](int id) { setFilter(Filter(id)); });
    connect(m_list, &SessionListView::openRequested, this, &HistoryView::open);
    connect(m_loadView, &LoadView::retryRequested, this, [this] {
        if (m_context.live)
            m_context.live->refresh();
    });
    if (context.live)
        connect(context.live, &LiveStore::sessionsChanged, this, &HistoryView::showSessions);
    showSessions();
    m_reload = new ReloadingTask(this, context.connectivity,
                                 [this](CancelToken cancel) { return load(std::move(cancel)); });
}

QPushButton* HistoryView::filterButton(Filter filter) const {
    return qobject_cast<QPushButton*>(m_filters->button(int(filter)));
}

QString HistoryView::filterText(Filter filter) {
    return filter == Filter::ended ? QStringLiteral("Ended") : QStringLiteral("Upcoming");
}

bool HistoryView::matches(Filter filter, SessionState state) {
    // Every state other than these three counts as ended, a newly added one included, so each
    // session matches exactly one of the filters.
    const bool upcoming = state == SessionState::draft || state == SessionState::live ||
                          state == SessionState::paused;
    return filter == Filter::upcoming ? upcoming : !upcoming;
}

void HistoryView::setFilter(Filter filter) {
    // Stands before the early return so that the button agrees with the filter even when the
    // filter is unchanged. After a click the button is already checked, and just the filter below
    // remains to be set.
    if (auto* button = filterButton(filter); button && !button->isChecked())
        button->setChecked(true);
    if (m_filter == filter)
        return;
    m_filter = filter;
    showSessions();
}

// Keeps the order of the input, which has to be sorted already: sessions at venues A, B, A give
// group A with the first and third, then group B with the second. Sessions without a venue share
// the empty key.
QList<HistoryView::VenueGroup> HistoryView::groups(const QList<Session>& sorted,
                                                   const QList<Venue>& venues) {
    QList<VenueGroup> out;
    // Holds places in the output and not pointers, since appending a group may move the others in
    // memory.
    QHash<QString, qsizetype> position;
    for (const Session& s : sorted) {
        const QString key = s.venueId.value_or(QString());
        auto it = position.constFind(key);
        if (it == position.constEnd()) {
            VenueGroup group;
            group.key = key;
            for (const Venue& v : venues) {
                if (v.id == key) {
                    group.venue = v;
                    break;
                }
            }
            it = position.insert(key, out.size());
            out.append(group);
        }
        out[*it].sessions.append(s);
    }
    return out;
}

QList<SessionListEntry> HistoryView::entries(const QList<VenueGroup>& groups) {
    QList<SessionListEntry> out;
    bool first = true;
    for (const VenueGroup& g : groups) {
        // A group whose venue was not found, whether its id is empty or unknown, is headed "No
        // venue".
        out.append(SessionListEntry::headingFor(
            g.key, g.venue ? g.venue->name : QStringLiteral("No venue"), first));
        first = false;
        for (const Session& s : g.sessions)
            out.append(
                SessionListEntry::sessionRow(s, g.venue, true, s.id != g.sessions.last().id));
    }
    return out;
}

void HistoryView::showSessions() {
    if (!m_context.live)
        return;
    m_loadView->setLoad(m_context.live->sessions(), [this](const QList<Session>& all) {
        QList<Session> kept;
        for (const Session& s : all)
            if (matches(m_filter, s.state))
                kept.append(s);
        // groups() relies on this order, both for the groups and for the sessions within them.
        sortNewestFirst(kept);
        m_list->sessions()->setEntries(entries(groups(kept, m_venues)));
        // Judged after filtering: with ended sessions alone, the upcoming side shows "No
        // sessions."
        m_empty->setVisible(kept.isEmpty());
        m_list->setVisible(!kept.isEmpty());
    });
}

QCoro::Task<void> HistoryView::load(CancelToken cancel) {
    // The view may be destroyed while this waits. The guard and the two pointers are therefore
    // taken before the first wait, and members are touched again only after the guard is checked.
    auto guard = m_life.guard();
    QPointer<LiveStore> live(m_context.live);
    QPointer<APIClient> api(m_context.api());
    if (live)
        co_await live->refresh();
    if (!guard || !api || cancel.isCancelled())
        co_return;
    // Nothing shows when the load fails: the names already held stay.
    std::optional<QList<Venue>> venues =
        co_await refreshCachedVenues(api, m_context.cache, std::move(cancel));
    if (!guard || !venues)
        co_return;
    m_venues = std::move(*venues);
    // The sessions are grouped anew so that their headings take the fresh names.
    showSessions();
}

void HistoryView::open(const Session& session) {
    if (m_context.router)
        openSession(*m_context.router, session);
}

} // namespace vundel
