/*
 * Ties a cancellable load to a widget's visibility: show and hide events arrive through an event
 * filter, connectivity changes through signals. start() cancels the previous run first, so a new
 * load replaces the one before it. The key a run began with tells a real change from a repeated
 * signal.
 */
#include "screens/common/ReloadingTask.h"

#include <QEvent>

namespace vundel {

ReloadingTask::ReloadingTask(QWidget* screen, Connectivity* connectivity, Action action)
    : QObject(screen), m_screen(screen), m_connectivity(connectivity), m_action(std::move(action)) {
    screen->installEventFilter(this);
    if (connectivity) {
        connect(connectivity, &Connectivity::isOnlineChanged, this, &ReloadingTask::keyChanged);
        connect(connectivity, &Connectivity::refreshTickChanged, this, &ReloadingTask::keyChanged);
    }
    // A screen that is already visible sends no Show event, so the action may run before this
    // constructor returns.
    if (screen->isVisible())
        start();
}

LoadKey ReloadingTask::key() const {
    if (!m_connectivity)
        return {};
    return {m_connectivity->isOnline(), m_connectivity->refreshTick()};
}

void ReloadingTask::start() {
    stop();
    m_running = std::make_unique<CancelSource>();
    m_startedWith = key();
    // The task ends by itself; a cancelled one finds its token fired.
    m_action(m_running->token());
}

void ReloadingTask::stop() {
    if (m_running)
        m_running->cancel();
    m_running.reset();
}

void ReloadingTask::restart() {
    if (m_screen && m_screen->isVisible())
        start();
}

void ReloadingTask::keyChanged() {
    // If m_startedWith already holds tick 4, a second signal at tick 4 starts nothing.
    if (m_screen && m_screen->isVisible() && key() != m_startedWith)
        start();
}

bool ReloadingTask::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen) {
        if (event->type() == QEvent::Show)
            start();
        else if (event->type() == QEvent::Hide)
            stop();
    }
    return QObject::eventFilter(watched, event);
}

ReloadingTask::~ReloadingTask() = default;

} // namespace vundel
