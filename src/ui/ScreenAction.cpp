/*
 * Runs one screen action at a time and drops answers that no longer matter. A successful start
 * hands out a Run with a fresh serial; the run is valid while that serial is the latest, the
 * screen's guard holds and, if it was given a client, the session generation is unchanged. attempt
 * turns exceptions into a stored error, and the run's destructor ends busy.
 */
#include "ui/ScreenAction.h"

#include "api/Cancellation.h"
#include "ui/ErrorText.h"

namespace vundel {

ScreenAction::ScreenAction(const ScreenLife& life) : m_life(life) {}

void ScreenAction::showErrorsIn(ErrorText* text) {
    m_errorText = text;
}

ScreenAction::Run ScreenAction::start() {
    if (m_busy)
        return Run(nullptr, m_life, nullptr);
    setBusy(true);
    clearError();
    return Run(this, m_life, nullptr);
}

ScreenAction::Run ScreenAction::start(APIClient* api) {
    if (m_busy || !api)
        return Run(nullptr, m_life, api);
    setBusy(true);
    clearError();
    return Run(this, m_life, api);
}

ScreenAction::Run ScreenAction::restart(APIClient* api) {
    if (!api)
        return Run(nullptr, m_life, api);
    // Comes before setBusy: if the cancel makes the old run end right here, its destructor clears
    // busy and the next line sets it again.
    callOff();
    setBusy(true);
    clearError();
    return Run(this, m_life, api);
}

void ScreenAction::callOff() {
    if (m_calls)
        m_calls->cancel();
}

void ScreenAction::showError(const std::exception_ptr& error) {
    if (isCancellation(error))
        return;
    if (m_errorText)
        m_errorText->setError(error);
    emit errorChanged();
}

void ScreenAction::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(m_busy);
}

ScreenAction::Run::Run(ScreenAction* action, const ScreenLife& life, APIClient* api)
    : m_action(action), m_guard(life.guard()), m_api(api), m_checksSession(api != nullptr),
      m_session(api ? api->sessionGeneration() : 0) {
    if (!m_action)
        return;
    // Outdates earlier runs: after a restart the old one holds 1 against 2 and can no longer end
    // busy.
    m_serial = ++m_action->m_serial;
    // Cancelled by the screen's own token, which fires only once the guard is
    // false, so a request that ends on it never finds the screen half gone.
    auto calls = std::make_shared<CancelState>();
    QObject::connect(life.token().notifier(), &CancelState::cancelled, calls.get(),
                     &CancelState::cancel);
    m_action->m_calls = calls;
    m_token = CancelToken(std::move(calls));
}

ScreenAction::Run::~Run() {
    // The guard is tested before isLatest, which reads through m_action.
    if (m_action && m_guard && isLatest())
        m_action->setBusy(false);
}

bool ScreenAction::Run::isLatest() const {
    return m_serial == m_action->m_serial;
}

ScreenAction::Run::operator bool() const {
    if (!m_action || !m_guard || !isLatest())
        return false;
    // The flag tells a run started without a client from one whose client was destroyed; m_api is
    // null in both.
    return !m_checksSession || (m_api && m_api->sessionGeneration() == m_session);
}

QCoro::Task<bool> ScreenAction::Run::attempt(QCoro::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        keep(std::current_exception());
        co_return false;
    }
    co_return true;
}

void ScreenAction::Run::keep(std::exception_ptr error) {
    // Kept even by a run that is no longer valid; just the display is skipped.
    m_error = error;
    if (*this)
        m_action->showError(m_error);
}

} // namespace vundel
