#pragma once

// Newest first: the one order of every session list and of the defaults
// taken from the latest sessions.

#include "model/SessionRecords.h"

#include <QList>

namespace vundel {

/// When the session went live, else its planned start, else its creation.
Date sessionSortDate(const Session& session);

/// Reorders the caller's own copy; equal dates keep their input order.
void sortNewestFirst(QList<Session>& sessions);

} // namespace vundel
