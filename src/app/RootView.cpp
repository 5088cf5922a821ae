/*
 * Swaps one screen per sign-in state beneath an offline banner and starts the work a signed-in
 * user needs. A state change rebuilds the screen and, when the state is ready, starts the
 * services, which open a waiting notification path and refresh push authorization and the live
 * store. Returning online or to the foreground reloads the sign-in model first, then the live
 * store. The coroutines are static and take a QPointer, because the widget may be destroyed while
 * they are suspended.
 */
#include "app/RootView.h"

#include "app/FloatingWindow.h"
#include "app/MainWindow.h"
#include "app/OfflineBanner.h"
#include "appstate/AppDelegate.h"
#include "appstate/Connectivity.h"
#include "appstate/PushManager.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "platform/Desktop.h"
#include "ui/ContentUnavailableView.h"
#include "ui/Skeleton.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vundel {

RootView::RootView(const AppContext& context, AccountScreenFactory accountScreens, QWidget* parent)
    : QWidget(parent), m_context(context), m_accountScreens(std::move(accountScreens)),
      m_layout(new QVBoxLayout(this)), m_offline(new OfflineBanner(this)) {
    setMinimumSize(920, 620);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_offline);
    m_offline->setShown(!context.connectivity->isOnline());

    connect(context.connectivity, &Connectivity::isOnlineChanged, this, &RootView::onOnlineChanged);
    connect(context.auth, &AuthModel::stateChanged, this, &RootView::onStateChanged);
    // The desktop object is optional, so without it nothing reloads on activation.
    if (context.desktop)
        connect(context.desktop, &Desktop::applicationBecameActive, this,
                &RootView::onBecameActive);
    connect(context.push, &PushManager::pendingPathChanged, this, &RootView::consumePendingPath);
    // This only shows the screen. If the user is already signed in, the services wait for the
    // first show event.
    showScreenForState();
}

// Builds a new screen on every call, even when the kind has not changed. The old screen is
// replaced only once the new one exists.
void RootView::showScreenForState() {
    using Kind = AuthModel::State::Kind;
    const AuthModel::State& state = m_context.auth->state();
    QWidget* next = nullptr;
    switch (state.kind()) {
    case Kind::loading:
        next = new Skeleton(Skeleton::Shape::screen(), this);
        break;
    case Kind::ready:
        next = new MainWindow(m_context, this);
        break;
    case Kind::error: {
        auto* error = new ContentUnavailableView(QStringLiteral("Can\u2019t reach VUNDEL"),
                                                 QStringLiteral("wifi.exclamationmark"),
                                                 state.message(), this);
        QPushButton* retry = error->addAction(QStringLiteral("Try again"), true);
        connect(retry, &QPushButton::clicked, this, [this] {
            // No busy state: every press starts one more reload.
            m_context.auth->reload();
        });
        next = error;
        break;
    }
    default:
        next = m_accountScreens(m_context, state);
        // The factory receives no parent, so ownership is taken here.
        next->setParent(this);
        break;
    }
    if (m_screen) {
        m_layout->removeWidget(m_screen);
        // Later: a task of the old screen may still be on the stack.
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_screen = next;
    m_screenKind = state.kind();
    m_layout->addWidget(m_screen, 1);
    m_screen->show();
    emit screenChanged(m_screen);
}

void RootView::onStateChanged() {
    const AuthModel::State& state = m_context.auth->state();
    // A screen is new when its state is entered; error and deleted screens
    // follow their payload too.
    showScreenForState();
    if (state.kind() == AuthModel::State::Kind::ready)
        startSignedInServices();
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. They must not repeat the start-up work.
    if (!event->spontaneous())
        startUp(QPointer<RootView>(this));
}

QCoro::Task<void> RootView::startUp(QPointer<RootView> self) {
    if (!self)
        co_return;
    self->m_context.push->refreshAuthorization();
    if (self->m_context.auth->state().kind() == AuthModel::State::Kind::ready)
        self->startSignedInServices();
    co_await self->m_context.auth->reload();
}

void RootView::startSignedInServices() {
    ++m_servicesStarts;
    consumePendingPath();
    m_context.live->chooseEarningsFeed();
    if (m_floating)
        m_floating->follow(m_context.live, m_context.auth);
    refreshServices(QPointer<RootView>(this));
}

QCoro::Task<void> RootView::refreshServices(QPointer<RootView> self) {
    if (!self)
        co_return;
    // Copied before the first await: after it, `self` may be null, so only these guarded pointers
    // are read.
    QPointer<PushManager> push = self->m_context.push;
    QPointer<LiveStore> live = self->m_context.live;
    if (push)
        co_await push->refreshAuthorization();
    if (live)
        co_await live->refresh();
}

void RootView::consumePendingPath() {
    const std::optional<QString> path = m_context.push->pendingPath();
    // Before sign-in the path stays pending; startSignedInServices calls this again once the state
    // is ready.
    if (!path || m_context.auth->state().kind() != AuthModel::State::Kind::ready)
        return;
    // Cleared before the open is queued, so a second call finds nothing and the path is opened
    // once.
    m_context.push->setPendingPath(std::nullopt);
    QPointer<Router> router = m_context.router;
    QPointer<LiveStore> live = m_context.live;
    // Opens on the next event loop turn, reading the live session then rather than now. Destroying
    // this widget cancels the call.
    QTimer::singleShot(0, this, [router, live, path] {
        if (router && live)
            router->open(*path, live->liveSession());
    });
}

QCoro::Task<void> RootView::reloadThenRefresh() {
    return reloadThenRefreshTask(QPointer<RootView>(this));
}

QCoro::Task<void> RootView::reloadThenRefreshTask(QPointer<RootView> self) {
    if (!self)
        co_return;
    QPointer<AuthModel> auth = self->m_context.auth;
    QPointer<LiveStore> live = self->m_context.live;
    if (!auth)
        co_return;
    co_await auth->reload();
    // The state is read again because the reload may have changed it or outlived the model.
    if (auth && live && auth->state().kind() == AuthModel::State::Kind::ready)
        co_await live->refresh();
}

void RootView::onOnlineChanged(bool online) {
    m_offline->setShown(!online);
    // Every state but signed out reloads, so an error screen retries by itself when the network
    // returns.
    if (online && m_context.auth->state().kind() != AuthModel::State::Kind::signedOut)
        reloadThenRefresh();
}

void RootView::onBecameActive() {
    if (m_context.auth->state().kind() != AuthModel::State::Kind::signedOut)
        reloadThenRefresh();
}

} // namespace vundel
