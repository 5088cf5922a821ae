#pragma once

// The account's venues as several screens keep them: the cached list first, then a fresh one
// from the service that replaces it in the cache.

#include "api/Cancellation.h"
#include "model/Records.h"

#include <QList>
#include <QPointer>

#include <QCoroTask>

#include <optional>

namespace vundel {

class APIClient;
class DataCache;

/// The list cached under "venues"; empty without a cache or a cached list.
QList<Venue> cachedVenues(DataCache* cache);

/// Fetches the venues and, on success, writes them to the cache under "venues". None when there
/// is no client, when the fetch fails or is cancelled (a failure leaves a warning), or when
/// another sign-in began while it ran (then nothing is written either). The caller checks its
/// own guard after awaiting it.
QCoro::Task<std::optional<QList<Venue>>> refreshCachedVenues(QPointer<APIClient> api,
                                                             DataCache* cache, CancelToken cancel);

} // namespace vundel
