#pragma once

#include <QPointer>
#include <QWidget>

namespace vundel {

class LiveStore;
class WindowManager;

/// The "Requests" panel itself: a utility window above ordinary windows, on every workspace,
/// that never takes the focus. Closing only hides it; it tells its controller.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 560;

    /// `windows` may be null: then nothing is asked of the window manager.
    explicit FloatingPanel(LiveStore* live, WindowManager* windows = nullptr,
                           QWidget* parent = nullptr);

signals:
    /// The panel is closing, by the user or by its controller.
    void closing();
    /// Moved or resized.
    void frameChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<WindowManager> m_windows;
};

} // namespace vundel
