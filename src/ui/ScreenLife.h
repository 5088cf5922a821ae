#pragma once

// The life of one screen's tasks.

#include "api/Cancellation.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace vundel {

/// A task holds a guard and stops after any `co_await` at which the guard is
/// false. Requests started with `token()` are aborted when the screen goes;
/// an abort can resume a task while the screen is still being destroyed, so
/// the guard turns false before the requests are cancelled.
class ScreenLife {
public:
    class Guard {
    public:
        explicit operator bool() const { return m_owner && *m_alive; }

    private:
        friend class ScreenLife;
        Guard(QObject* owner, std::shared_ptr<const bool> alive)
            : m_owner(owner), m_alive(std::move(alive)) {}
        QPointer<QObject> m_owner;
        std::shared_ptr<const bool> m_alive;
    };

    explicit ScreenLife(QObject* owner) : m_owner(owner) {}
    ~ScreenLife() {
        *m_alive = false;
        m_cancel.cancel();
    }
    ScreenLife(const ScreenLife&) = delete;
    ScreenLife& operator=(const ScreenLife&) = delete;

    Guard guard() const { return Guard(m_owner, m_alive); }
    CancelToken token() const { return m_cancel.token(); }

private:
    QObject* m_owner;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    CancelSource m_cancel;
};

} // namespace vundel
