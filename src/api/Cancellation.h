#pragma once

#include <QObject>
#include <QPointer>

#include <exception>
#include <memory>

namespace vundel {

/// Thrown when the caller gave up on an operation. Screens treat it as silent.
class Cancellation : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

/// A screen shows nothing for an action that was called off.
inline bool isCancellation(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const Cancellation&) {
        return true;
    } catch (...) {
        return false;
    }
}

/// Emits `cancelled` once. Kept alive by every token that shares it.
class CancelState : public QObject {
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled; }
    void cancel() {
        if (m_cancelled)
            return;
        m_cancelled = true;
        emit cancelled();
    }
signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

/// A caller's way to give up: the owner of an operation (a screen, a socket)
/// keeps a source and cancels it when it goes away; the operation aborts its
/// request and ends with `Cancellation`. A default token never cancels.
class CancelToken {
public:
    CancelToken() = default;
    explicit CancelToken(std::shared_ptr<CancelState> state) : m_state(std::move(state)) {}

    bool isCancelled() const { return m_state && m_state->isCancelled(); }
    /// The object whose `cancelled` signal fires, or null for a token that never cancels.
    CancelState* notifier() const { return m_state.get(); }
    void throwIfCancelled() const {
        if (isCancelled())
            throw Cancellation();
    }

private:
    std::shared_ptr<CancelState> m_state;
};

class CancelSource {
public:
    CancelSource() : m_state(std::make_shared<CancelState>()) {}
    ~CancelSource() { m_state->cancel(); }
    CancelSource(const CancelSource&) = delete;
    CancelSource& operator=(const CancelSource&) = delete;

    CancelToken token() const { return CancelToken(m_state); }
    void cancel() { m_state->cancel(); }
    /// Cancels what was started so far and starts afresh.
    void reset() {
        m_state->cancel();
        m_state = std::make_shared<CancelState>();
    }

private:
    std::shared_ptr<CancelState> m_state;
};

} // namespace vundel

#include <QCoroSignal>
#include <QCoroTask>

namespace vundel {

/// Fires `fired` for whichever of its inputs comes first.
class SignalRace : public QObject {
    Q_OBJECT
public:
    void fire() { emit fired(); }
signals:
    void fired();
};

/// Waits for `signal` of `sender`, or until `cancel` fires; check the token
/// afterwards to tell which.
template <class Sender, class Signal>
QCoro::Task<void> waitForSignal(Sender* sender, Signal signal, CancelToken cancel) {
    if (cancel.isCancelled())
        co_return;
    SignalRace race;
    QObject::connect(sender, signal, &race, &SignalRace::fire);
    if (CancelState* notifier = cancel.notifier())
        QObject::connect(notifier, &CancelState::cancelled, &race, &SignalRace::fire);
    co_await qCoro(&race, &SignalRace::fired);
}

} // namespace vundel

#include <QNetworkReply>

namespace vundel {

/// Waits for the reply to finish. False when it was destroyed first (its
/// access manager went away): a bare wait on it would never end.
inline QCoro::Task<bool> replyFinished(QNetworkReply* reply) {
    if (reply->isFinished())
        co_return true;
    QPointer<QNetworkReply> alive(reply);
    SignalRace race;
    QObject::connect(reply, &QNetworkReply::finished, &race, &SignalRace::fire);
    QObject::connect(reply, &QObject::destroyed, &race, &SignalRace::fire);
    co_await qCoro(&race, &SignalRace::fired);
    co_return !alive.isNull();
}

/// The answer did not arrive whole: the connection failed, timed out or was
/// aborted after the status line. Qt derives no error from a 2xx status, so
/// any error there is one; other statuses carry the errors Qt derives from
/// them (400 is a protocol error, a refused redirect one of its own), so only
/// the connection's own failures count.
inline bool answerLost(const QNetworkReply* reply, int status) {
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return false;
    if (status >= 200 && status <= 299)
        return true;
    switch (error) {
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return false;
    default:
        return error < 100 || (error >= QNetworkReply::ProxyConnectionRefusedError &&
                               error <= QNetworkReply::ProxyTimeoutError);
    }
}

} // namespace vundel
