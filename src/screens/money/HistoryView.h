#pragma once

#include "api/Loadable.h"
#include "model/SessionRecords.h"
#include "model/VenueRecords.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QWidget>

#include <QCoroTask>

class QButtonGroup;
class QPushButton;

namespace vundel {

class LoadView;
class ReloadingTask;
class SessionListView;
class StyledLabel;

/// The History section: the ended or the upcoming sessions, grouped under their venue.
class HistoryView : public QWidget {
    Q_OBJECT
public:
    enum class Filter { ended, upcoming };

    struct VenueGroup {
        QString key; // the sessions' venue id; empty for sessions without one
        std::optional<Venue> venue;
        QList<Session> sessions; // newest first
    };

    explicit HistoryView(const AppContext& context, QWidget* parent = nullptr);

    QString title() const { return QStringLiteral("History"); }
    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);
    const QList<Venue>& venues() const { return m_venues; }

    static QString filterText(Filter filter);
    static bool matches(Filter filter, SessionState state);
    /// Groups in the order of their newest session; each unknown venue id is a group of its own.
    static QList<VenueGroup> groups(const QList<Session>& sorted, const QList<Venue>& venues);
    static QList<struct SessionListEntry> entries(const QList<VenueGroup>& groups);

    /// Sessions refreshed, then the venues; never fails.
    QCoro::Task<void> load(CancelToken cancel = {});
    /// Live or paused: the live console; anything else: its own page.
    void open(const Session& session);

    LoadView* loadView() const { return m_loadView; }
    SessionListView* list() const { return m_list; }
    StyledLabel* emptyLabel() const { return m_empty; }
    QPushButton* filterButton(Filter filter) const;

private:
    void showSessions();

    AppContext m_context;
    ScreenLife m_life{this};
    Filter m_filter = Filter::ended;
    QList<Venue> m_venues;
    QButtonGroup* m_filters;
    LoadView* m_loadView;
    SessionListView* m_list;
    StyledLabel* m_empty;
    ReloadingTask* m_reload;
};

} // namespace vundel
