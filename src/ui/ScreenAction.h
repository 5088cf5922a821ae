#pragma once

// A screen's button action: one at a time, its error shown, its answer
// dropped once the screen or the session it was started in is gone.

#include "api/APIClient.h"
#include "ui/ScreenLife.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace vundel {

class ErrorText;

/// Held by the screen next to its `ScreenLife`; a coroutine of the screen runs
/// the action through a `Run`:
///
///     ScreenAction::Run run = m_action.start(api); // busy, error cleared
///     if (!run)
///         co_return;                               // busy already
///     std::optional<Performer> saved = co_await run.attempt(api->save(input, m_life.token()));
///     if (!run)
///         co_return;                               // screen or session gone: dropped whole
///     if (saved) ...; else if (isOutdatedTerms(run.error())) ...
///
/// A failure shows in the error text unless it is a cancellation. Busy ends
/// when the run goes out of scope, if the screen is still there.
///
/// An autosave takes `restart` instead: the run in flight is called off (its
/// requests take `run.token()`) and the new one starts at once.
class ScreenAction : public QObject {
    Q_OBJECT

public:
    class Run {
    public:
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        /// False when the action was busy already, once the screen is gone,
        /// and once the session the run was started in has ended.
        explicit operator bool() const;

        /// The value, or none after a failure (kept in `error()` and shown).
        template <class T>
        requires(!std::is_void_v<T>) QCoro::Task<std::optional<T>> attempt(QCoro::Task<T> task) {
            std::optional<T> result;
            try {
                result = co_await std::move(task);
            } catch (...) {
                keep(std::current_exception());
            }
            co_return result;
        }
        /// True when the task ended without a failure.
        QCoro::Task<bool> attempt(QCoro::Task<void> task);

        /// The last failure of this run, a cancellation included.
        const std::exception_ptr& error() const { return m_error; }

        /// For the run's requests: cancelled when the screen goes and when the
        /// run is called off or replaced.
        CancelToken token() const { return m_token; }

    private:
        friend class ScreenAction;
        Run(ScreenAction* action, const ScreenLife& life, APIClient* api);
        bool isLatest() const;
        void keep(std::exception_ptr error);

        ScreenAction* m_action;
        quint64 m_serial = 0;
        CancelToken m_token;
        ScreenLife::Guard m_guard;
        QPointer<APIClient> m_api;
        bool m_checksSession;
        quint64 m_session = 0;
        std::exception_ptr m_error;
    };

    /// `life` is the screen's; the action may be declared before it.
    explicit ScreenAction(const ScreenLife& life);

    /// Where failures show; hidden again by the next start.
    void showErrorsIn(ErrorText* text);

    bool isBusy() const { return m_busy; }
    /// Starts a run that outlives any session change.
    Run start();
    /// Starts a run whose answer is dropped once `api`'s session ends (or
    /// `api` goes). A null `api` gives a run that is false from the start.
    Run start(APIClient* api);
    /// Calls off the run in flight, if any (its answer is then dropped), and
    /// starts one for `api` whether busy or not.
    Run restart(APIClient* api);
    /// Cancels the requests of the run in flight; the run stays the latest, and
    /// ends with the cancellation unless its answer was in already.
    void callOff();

    /// Shows a failure; a cancellation shows nothing, a null one clears the text.
    void showError(const std::exception_ptr& error);
    void clearError() { showError(nullptr); }

signals:
    void busyChanged(bool busy);
    /// The error text was set or cleared.
    void errorChanged();

private:
    void setBusy(bool busy);

    const ScreenLife& m_life;
    quint64 m_serial = 0;
    std::shared_ptr<CancelState> m_calls;
    QPointer<ErrorText> m_errorText;
    bool m_busy = false;
};

} // namespace vundel
