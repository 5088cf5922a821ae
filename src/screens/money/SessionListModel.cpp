/*
 * Makes the entries of a session list and answers the view's questions about them. The two
 * factories fill only the fields their kind uses and give the key by which the model matches old
 * rows with new ones. data() serves plain text for display and accessibility, and the whole entry
 * for the delegate.
 */
#include "screens/money/SessionListModel.h"

#include "screens/money/RecentSessionRow.h"

namespace vundel {

SessionListEntry SessionListEntry::headingFor(const QString& groupKey, const QString& text,
                                              bool first) {
    SessionListEntry e;
    e.kind = Kind::heading;
    // The prefix keeps headings and sessions apart in the one key space, even when a venue and a
    // session have the same id.
    e.key = QStringLiteral("venue:") + groupKey;
    e.heading = text;
    e.firstHeading = first;
    return e;
}

SessionListEntry SessionListEntry::sessionRow(const Session& session,
                                              const std::optional<Venue>& venue, bool underVenue,
                                              bool divider) {
    SessionListEntry e;
    e.kind = Kind::session;
    e.key = QStringLiteral("session:") + session.id;
    e.session = session;
    e.venue = venue;
    e.underVenue = underVenue;
    e.divider = divider;
    return e;
}

QVariant SessionListModel::data(const QModelIndex& index, int role) const {
    const SessionListEntry* e = record(index.row());
    if (!e || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (e->kind == SessionListEntry::Kind::heading)
            return e->heading;
        // Built from the functions the row is painted with, so spoken and drawn text agree.
        return RecentSessionRow::titleText(e->session, e->venue, e->underVenue) +
               QStringLiteral(", ") +
               RecentSessionRow::subtitle(e->session, e->venue, e->underVenue) +
               QStringLiteral(", ") + RecentSessionRow::dayText(e->session);
    case entryRole:
        return QVariant::fromValue(*e);
    default:
        return {};
    }
}

int SessionListModel::sessionRow(const QString& sessionId) const {
    for (int i = 0; i < items().size(); ++i)
        if (items()[i].kind == SessionListEntry::Kind::session &&
            items()[i].session.id == sessionId)
            return i;
    return -1;
}

} // namespace vundel
