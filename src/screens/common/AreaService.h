#pragma once

// Work that a screen starts and that must end even when the screen goes: an
// area's service object, held by the service client for the app's whole life,
// runs the request and applies the answer to the shared value, the cache and
// whatever view still shows it.

#include "api/APIClient.h"
#include "api/DataCache.h"
#include "api/Loadable.h"
#include "screens/common/AppContext.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace vundel {

class AreaService : public QObject {
    Q_OBJECT

public:
    /// The service of that type for this client, made on first use; null without a client.
    template <class Service> static Service* of(APIClient* api) {
        if (!api)
            return nullptr;
        if (auto* found = api->findChild<Service*>(QString(), Qt::FindDirectChildrenOnly))
            return found;
        return new Service(api);
    }
    template <class Service> static Service* of(const AppContext& context);

    /// One piece of work: false once the service is gone or the session it
    /// was started in has ended (its answer then writes nothing anywhere).
    class Run {
    public:
        explicit operator bool() const {
            return m_service && m_api && m_api->sessionGeneration() == m_generation;
        }

    private:
        friend class AreaService;
        Run(const AreaService* service, APIClient* api)
            : m_service(const_cast<AreaService*>(service)), m_api(api),
              m_generation(api ? api->sessionGeneration() : 0) {}
        QPointer<AreaService> m_service;
        QPointer<APIClient> m_api;
        quint64 m_generation;
    };

    APIClient* api() const { return m_api; }
    DataCache* cache() const { return m_api ? m_api->cache() : nullptr; }
    Run begin() const { return Run(this, m_api); }

signals:
    /// The session ended: what the service held belongs to nobody now.
    void signedOut();

protected:
    explicit AreaService(APIClient* api);

private:
    QPointer<APIClient> m_api;
};

/// Items with a request under way, one at a time per item (a withdrawal, a fan):
/// a second start for an item that is held gives false and sends nothing.
class ItemGuard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    bool take(const QString& id);
    void release(const QString& id);
    bool holds(const QString& id) const { return m_held.contains(id); }

signals:
    void changed(const QString& id, bool held);

private:
    QSet<QString> m_held;
};

/// The fans whose block is being lifted, shared by every screen that lifts one (the live
/// feed over the console, Settings over the API): one request per fan at a time, whichever
/// screen it came from.
class UnblockingFans : public AreaService {
    Q_OBJECT

public:
    explicit UnblockingFans(APIClient* api) : AreaService(api), m_guard(new ItemGuard(this)) {}
    ItemGuard* guard() const { return m_guard; }

private:
    ItemGuard* m_guard;
};

class SharedValue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};

template <class Service> Service* AreaService::of(const AppContext& context) {
    return of<Service>(context.api());
}

/// One screen value that every view of it shares, kept by an area service:
/// its first value comes from the cache, a refresh applies what the service
/// answers, and a refresh called off or left unanswered keeps what is shown
/// when it ends (not what was shown when it started).
template <class T> class SharedLoadable : public SharedValue {
public:
    SharedLoadable(AreaService* owner, QString key)
        : SharedValue(owner), m_owner(owner), m_key(std::move(key)) {
        connect(owner, &AreaService::signedOut, this, [this] { reset(); });
    }

    const Loadable<T>& value() const {
        if (!m_value) {
            DataCache* cache = m_owner->cache();
            m_value = cache ? cachedLoadable<T>(*cache, m_key) : Loadable<T>::loading();
        }
        return *m_value;
    }

    void set(Loadable<T> value) {
        m_value = std::move(value);
        emit changed();
    }
    /// A value the service returned by other means: shown and cached.
    void apply(const T& value) {
        if (DataCache* cache = m_owner->cache())
            cache->write(m_key, value);
        set(Loadable<T>::loaded(value));
    }
    /// Forgets the value; the next read starts from the cache again.
    void reset() {
        m_value.reset();
        emit changed();
    }

    /// True when its outcome was applied. A refresh started later owns the
    /// value, so an older answer that arrives last is neither shown nor cached.
    QCoro::Task<bool> refresh(QCoro::Task<T> fetch) {
        const AreaService::Run run = m_owner->begin();
        QPointer<SharedValue> alive(this);
        const quint64 started = ++m_started;
        std::optional<Loadable<T>> next = co_await refreshedUnlessKept<T>(
            value(), std::nullopt, std::move(fetch), m_owner->cache(), m_owner->api());
        if (!run || !alive || !next || started != m_started)
            co_return false;
        if (const T* loaded = next->value())
            if (DataCache* cache = m_owner->cache())
                cache->write(m_key, *loaded);
        set(std::move(*next));
        co_return true;
    }

private:
    AreaService* m_owner;
    QString m_key;
    quint64 m_started = 0;
    mutable std::optional<Loadable<T>> m_value;
};

} // namespace vundel
