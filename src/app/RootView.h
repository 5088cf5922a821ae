#pragma once

#include "api/AuthModel.h"
#include "app/FloatingWindow.h"
#include "screens/common/AppContext.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vundel {

class FloatingWindow;
class OfflineBanner;

/// The main window's content: one screen per sign-in state, the offline
/// banner above it, and the app's reactions to its own life (start-up work,
/// the signed-in services, the network returning, notification taps). The
/// sign-out reset, the earnings feed's switch and the live-feed flag live in
/// the shared objects (`AppContext::connectServices`), so they hold while the
/// window is closed too.
class RootView : public QWidget {
    Q_OBJECT
public:
    /// Builds the screen of a state other than ready, loading and error.
    using AccountScreenFactory =
        std::function<QWidget*(const AppContext&, const AuthModel::State&)>;

    RootView(const AppContext& context, AccountScreenFactory accountScreens,
             QWidget* parent = nullptr);

    /// The floating panel's controller, which the signed-in services hand the
    /// live store and the sign-in model, and start following once.
    void setFloatingWindow(FloatingWindow* floating) { m_floating = floating; }

    void startSignedInServices();
    void consumePendingPath();
    QCoro::Task<void> reloadThenRefresh();

    QWidget* screen() const { return m_screen; }
    OfflineBanner* offlineBanner() const { return m_offline; }
    /// How often the signed-in services were started (for the tests).
    int servicesStarts() const { return m_servicesStarts; }

signals:
    void screenChanged(QWidget* screen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showScreenForState();
    void onStateChanged();
    void onOnlineChanged(bool online);
    void onBecameActive();
    static QCoro::Task<void> startUp(QPointer<RootView> self);
    static QCoro::Task<void> refreshServices(QPointer<RootView> self);
    static QCoro::Task<void> reloadThenRefreshTask(QPointer<RootView> self);

    AppContext m_context;
    AccountScreenFactory m_accountScreens;
    QVBoxLayout* m_layout;
    OfflineBanner* m_offline;
    QWidget* m_screen = nullptr;
    std::optional<AuthModel::State::Kind> m_screenKind;
    int m_servicesStarts = 0;
    QPointer<FloatingWindow> m_floating;
};

} // namespace vundel
