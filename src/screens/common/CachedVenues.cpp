/*
 * Reads the venue list from the cache and refreshes it from the service. ScreenVenues starts with
 * the cached list, and its ReloadingTask calls load, which replaces the list only when
 * refreshCachedVenues returns one.
 */
#include "screens/common/CachedVenues.h"

#include "api/APIClient.h"
#include "api/DataCache.h"
#include "api/Loadable.h"
#include "screens/common/AppContext.h"
#include "screens/common/Logging.h"
#include "screens/common/ReloadingTask.h"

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
    // Marks the session the request belongs to. If it starts at 4 and the client is at 5 when the
    // answer arrives, the venues belong to the earlier session and are dropped before the cache
    // write.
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

ScreenVenues::ScreenVenues(const AppContext& context, QWidget* screen)
    : QObject(screen), m_api(context.api()), m_cache(context.cache),
      m_list(cachedVenues(context.cache)) {
    // Without connectivity there is no reload, and the list stays as the cache gave it.
    if (context.connectivity)
        m_reload = new ReloadingTask(screen, context.connectivity, [this](CancelToken cancel) {
            return load(std::move(cancel));
        });
}

ScreenVenues::~ScreenVenues() {
    // The screen's other children go after this one: no load may start for it meanwhile.
    delete m_reload;
}

QCoro::Task<void> ScreenVenues::load(CancelToken cancel) {
    // The await can outlive this object, so the pointer is tested before m_list is touched.
    const QPointer<ScreenVenues> alive(this);
    std::optional<QList<Venue>> venues = co_await refreshCachedVenues(m_api, m_cache, cancel);
    if (!alive || !venues)
        co_return;
    m_list = std::move(*venues);
    emit changed();
}

} // namespace vundel
