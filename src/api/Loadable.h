#pragma once

// A screen's server value and its cache-first refresh.

#include "api/APIClient.h"
#include "api/APIError.h"
#include "api/Cancellation.h"
#include "api/DataCache.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>
#include <variant>

namespace vundel {

/// The text a failure panel shows for any error.
QString errorMessage(const std::exception_ptr& error);

/// Loading, loaded with a value, or failed with an error. No equality: an
/// observable member of this type notifies on every assignment.
template <class T> class Loadable {
public:
    struct Failure {
        std::exception_ptr error;
        QString message;
    };

    static Loadable loading() { return Loadable(); }
    static Loadable loaded(T value) { return Loadable(std::move(value)); }
    static Loadable failed(std::exception_ptr error) {
        Loadable l;
        l.m_state = Failure{error, errorMessage(error)};
        return l;
    }

    bool isLoading() const { return std::holds_alternative<std::monostate>(m_state); }
    bool isLoaded() const { return std::holds_alternative<T>(m_state); }
    bool isFailed() const { return std::holds_alternative<Failure>(m_state); }

    /// The value when loaded, else null.
    const T* value() const { return std::get_if<T>(&m_state); }
    const Failure* failure() const { return std::get_if<Failure>(&m_state); }
    /// The error as an `APIError` when it is one.
    std::optional<APIError> apiError() const {
        const Failure* f = failure();
        if (!f)
            return std::nullopt;
        try {
            std::rethrow_exception(f->error);
        } catch (const APIError& e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    Loadable() = default;
    explicit Loadable(T value) : m_state(std::move(value)) {}

    std::variant<std::monostate, T, Failure> m_state;
};

/// The first value of a holder: the cached value, else loading.
template <class T> Loadable<T> cachedLoadable(DataCache& cache, const QString& key) {
    if (std::optional<T> value = cache.read<T>(key))
        return Loadable<T>::loaded(std::move(*value));
    return Loadable<T>::loading();
}

/// Awaits `fetch`. Success is written to the cache (when a key is given) and
/// loaded; anything else that is not kept fails. None where the holder keeps
/// whatever it shows when the answer comes: a cancellation, a lost network
/// while `current` was loaded, and an answer that arrives after the session it
/// belongs to was cleared (which writes nothing either).
template <class T>
QCoro::Task<std::optional<Loadable<T>>>
refreshedUnlessKept(Loadable<T> current, std::optional<QString> key, QCoro::Task<T> fetch,
                    DataCache* cache, QPointer<APIClient> api) {
    const quint64 generation = api ? api->sessionGeneration() : 0;
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value = co_await fetch;
    } catch (...) {
        error = std::current_exception();
    }
    if (!api || api->sessionGeneration() != generation)
        co_return std::nullopt;
    if (value) {
        if (key && cache)
            cache->write(*key, *value);
        co_return Loadable<T>::loaded(std::move(*value));
    }
    try {
        std::rethrow_exception(error);
    } catch (const Cancellation&) {
        co_return std::nullopt;
    } catch (const APIError& e) {
        if (e.status() == 0 && current.isLoaded())
            co_return std::nullopt;
    } catch (...) {
    }
    co_return Loadable<T>::failed(error);
}

/// The loadable to show after `fetch`: as `refreshedUnlessKept`, with `current`
/// where that one keeps what is shown.
template <class T>
QCoro::Task<Loadable<T>> refreshLoadable(Loadable<T> current, std::optional<QString> key,
                                         QCoro::Task<T> fetch, DataCache* cache,
                                         QPointer<APIClient> api) {
    std::optional<Loadable<T>> next =
        co_await refreshedUnlessKept<T>(current, std::move(key), std::move(fetch), cache, api);
    if (next)
        co_return std::move(*next);
    co_return current;
}

} // namespace vundel
