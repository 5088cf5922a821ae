/*
 * Sorts sessions by one derived date, latest first; createdAt is the last resort, so a session
 * without any start still has a key.
 */
#include "model/SessionOrder.h"

#include <algorithm>

namespace vundel {

Date sessionSortDate(const Session& session) {
    if (session.startedAt)
        return *session.startedAt;
    if (session.scheduledStartAt)
        return *session.scheduledStartAt;
    return session.createdAt;
}

void sortNewestFirst(QList<Session>& sessions) {
    std::stable_sort(sessions.begin(), sessions.end(), [](const Session& a, const Session& b) {
        // Strictly greater, as the sort requires; ">=" would break its ordering contract.
        return sessionSortDate(a) > sessionSortDate(b);
    });
}

} // namespace vundel
