#pragma once

#include "model/SessionRecords.h"

#include <QList>

#include <algorithm>

namespace vundel::money {

/// When a session happened or will: its start, else its plan, else its creation.
inline Date sortDate(const Session& session) {
    if (session.startedAt)
        return *session.startedAt;
    if (session.scheduledStartAt)
        return *session.scheduledStartAt;
    return session.createdAt;
}

/// A copy newest first; sessions of the same moment keep the order they came in.
inline QList<Session> newestFirst(QList<Session> sessions) {
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const Session& a, const Session& b) { return sortDate(a) > sortDate(b); });
    return sessions;
}

} // namespace vundel::money
