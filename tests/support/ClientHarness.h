#pragma once

// A client wired to a fresh stand-in on loopback, and a way to run one
// coroutine to its end from a test.

#include "StandinServer.h"
#include "api/APIClient.h"
#include "api/APIError.h"
#include "api/AuthClient.h"
#include "api/Cancellation.h"
#include "api/DataCache.h"
#include "api/TokenStore.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <variant>

namespace vundel::testing {

struct Nothing {
    bool operator==(const Nothing&) const = default;
};

/// How a coroutine ended: its value, an `APIError`, a cancellation, or another error.
template <class T> struct Outcome {
    bool finished = false;
    std::optional<T> value;
    std::optional<APIError> error;
    bool cancelled = false;
    QString otherError;

    bool ok() const { return finished && value.has_value(); }
};

namespace detail {
template <class T> QCoro::Task<void> drive(QCoro::Task<T> task, Outcome<T>* out) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            out->value = co_await task;
        }
    } catch (const APIError& e) {
        out->error = e;
    } catch (const Cancellation&) {
        out->cancelled = true;
    } catch (const std::exception& e) {
        out->otherError = QString::fromUtf8(e.what());
    }
    out->finished = true;
}

inline QCoro::Task<Nothing> asNothing(QCoro::Task<void> task) {
    co_await task;
    co_return Nothing{};
}
} // namespace detail

/// Starts a coroutine; the outcome fills in when it ends.
template <class T> std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task) {
    auto out = std::make_shared<Outcome<T>>();
    detail::drive<T>(std::move(task), out.get());
    return out;
}
inline std::shared_ptr<Outcome<Nothing>> start(QCoro::Task<void> task) {
    return start<Nothing>(detail::asNothing(std::move(task)));
}

template <class T> bool waitFor(const std::shared_ptr<Outcome<T>>& out, int ms = 15000) {
    return QTest::qWaitFor([&] { return out->finished; }, ms);
}

/// Runs a coroutine to its end.
template <class T> Outcome<T> await(QCoro::Task<T> task, int ms = 15000) {
    auto out = start(std::move(task));
    if (!waitFor(out, ms))
        qFatal("coroutine did not finish in time");
    return *out;
}
inline Outcome<Nothing> await(QCoro::Task<void> task, int ms = 15000) {
    auto out = start(std::move(task));
    if (!waitFor(out, ms))
        qFatal("coroutine did not finish in time");
    return *out;
}

/// A port on loopback that refuses connections.
quint16 closedPort();

struct ClientHarness {
    explicit ClientHarness(standin::StandinOptions options = {.fixedCode = "123456"});

    /// Signs the client in with a session issued by the stand-in.
    AuthTokens signIn(qint64 expiresInSeconds = 3600);
    AuthTokens tokensExpiringIn(qint64 seconds);
    /// A client whose sign-in service is somewhere that does not answer.
    void cutSignInService();
    /// A client that reaches both services through `base` (a proxy in front of the stand-in),
    /// with the tokens it has. Before anything holds `api`.
    void routeThrough(const QUrl& base);

    int requestCount(const QByteArray& method, const QString& path) const {
        return int(server.requestsTo(method, path).size());
    }

    QTemporaryDir scratch;
    standin::StandinServer server;
    QNetworkAccessManager network;
    MemoryTokenStore store;
    DataCache cache;
    std::unique_ptr<APIClient> api;
};

} // namespace vundel::testing
