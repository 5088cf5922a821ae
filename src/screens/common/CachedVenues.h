#pragma once

// The account's venues as several screens keep them: the cached list first, then a fresh one
// from the service that replaces it in the cache.

#include "api/Cancellation.h"
#include "model/Records.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace vundel {

class APIClient;
class DataCache;
struct AppContext;
class ReloadingTask;

/// The list cached under "venues"; empty without a cache or a cached list.
QList<Venue> cachedVenues(DataCache* cache);

/// Fetches the venues and, on success, writes them to the cache under "venues". None when there
/// is no client, when the fetch fails or is cancelled (a failure leaves a warning), or when
/// another sign-in began while it ran (then nothing is written either). The caller checks its
/// own guard after awaiting it.
QCoro::Task<std::optional<QList<Venue>>> refreshCachedVenues(QPointer<APIClient> api,
                                                             DataCache* cache, CancelToken cancel);

/// The venues a screen shows: the cached list at once, then the service's each time the
/// screen's reload runs (shown, back online, Refresh). A failed load keeps the list and shows
/// nothing.
class ScreenVenues : public QObject {
    Q_OBJECT

public:
    ScreenVenues(const AppContext& context, QWidget* screen);
    ~ScreenVenues() override;

    const QList<Venue>& list() const { return m_list; }

signals:
    /// A fresh list replaced the one shown.
    void changed();

private:
    QCoro::Task<void> load(CancelToken cancel);

    QPointer<APIClient> m_api;
    DataCache* m_cache;
    QList<Venue> m_list;
    QPointer<ReloadingTask> m_reload;
};

} // namespace vundel
