#pragma once

#include "model/SessionRecords.h"
#include "model/VenueRecords.h"
#include "screens/money/IdRowsModel.h"

#include <optional>

namespace vundel {

/// One line of a session list: a venue heading, or a session.
struct SessionListEntry {
    enum class Kind { heading, session };
    Kind kind = Kind::session;
    QString key;     // the entry's identity in the list
    QString heading; // for a heading
    bool firstHeading = false;
    Session session;
    std::optional<Venue> venue;
    bool underVenue = false;
    bool divider = false;

    /// A heading carries no session: only what it shows is compared.
    friend bool operator==(const SessionListEntry& a, const SessionListEntry& b) {
        if (a.kind != b.kind || a.key != b.key)
            return false;
        if (a.kind == Kind::heading)
            return a.heading == b.heading && a.firstHeading == b.firstHeading;
        return a.underVenue == b.underVenue && a.divider == b.divider && a.session == b.session &&
               a.venue == b.venue;
    }

    static SessionListEntry headingFor(const QString& groupKey, const QString& text, bool first);
    static SessionListEntry sessionRow(const Session& session, const std::optional<Venue>& venue,
                                       bool underVenue, bool divider);
};

class SessionListModel : public IdRowsModel<SessionListEntry, &SessionListEntry::key> {
    Q_OBJECT
public:
    enum Role { entryRole = Qt::UserRole + 1 };
    using IdRowsModel<SessionListEntry, &SessionListEntry::key>::IdRowsModel;

    void setEntries(QList<SessionListEntry> entries) { setItems(std::move(entries)); }
    QVariant data(const QModelIndex& index, int role) const override;
    /// The session row of a session id, or -1.
    int sessionRow(const QString& sessionId) const;
};

} // namespace vundel
