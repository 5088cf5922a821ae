#include "screens/common/CachedVenues.h"

#include "api/APIClient.h"
#include "api/DataCache.h"
#include "api/Loadable.h"
#include "screens/common/Logging.h"

namespace vundel {

namespace {
const QString kVenuesKey = QStringLiteral("venues");
}

QList<Venue> cachedVenues(DataCache* cache) {
    if (!cache)
        return {};
    return cache->read<QList<Venue>>(kVenuesKey).value_or(QList<Venue>());
}

QCoro::Task<std::optional<QList<Venue>>> refreshCachedVenues(QPointer<APIClient> api,
                                                             DataCache* cache, CancelToken cancel) {
    if (!api)
        co_return std::nullopt;
    const quint64 generation = api->sessionGeneration();
    std::optional<QList<Venue>> venues;
    try {
        venues = co_await api->fetchVenues(cancel);
    } catch (const Cancellation&) {
    } catch (...) {
        qCWarning(lcScreens) << "venues not refreshed:" << errorMessage(std::current_exception());
    }
    if (!venues || !api || api->sessionGeneration() != generation)
        co_return std::nullopt;
    if (cache)
        cache->write(kVenuesKey, *venues);
    co_return venues;
}

} // namespace vundel
