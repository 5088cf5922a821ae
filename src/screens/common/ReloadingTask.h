#pragma once

#include "api/Cancellation.h"
#include "appstate/Connectivity.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace vundel {

/// Runs a screen's load while the screen is shown, and again (cancelling the
/// one under way) whenever the network comes or goes or the Refresh command
/// raises the tick. Hiding the screen cancels its load.
class ReloadingTask : public QObject {
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<void>(CancelToken)>;

    ReloadingTask(QWidget* screen, Connectivity* connectivity, Action action);
    ~ReloadingTask() override;

    LoadKey key() const;
    /// Runs the load now if the screen is shown (a retry button, say).
    void restart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void stop();
    void keyChanged();

    QPointer<QWidget> m_screen;
    QPointer<Connectivity> m_connectivity;
    Action m_action;
    std::unique_ptr<CancelSource> m_running;
    LoadKey m_startedWith;
};

} // namespace vundel
