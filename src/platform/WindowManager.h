#pragma once

#include <QMargins>
#include <QObject>

class QWindow;

namespace vundel {

/// What a window needs of the window manager beyond Qt: to be on every workspace, and the
/// size of the frame the manager draws around it, so that the frame can be placed.
class WindowManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Asks for `window` on every workspace. The manager reads this as the window is mapped,
    /// so it is asked again before every show.
    virtual void showOnEveryWorkspace(QWindow* window) = 0;
    /// From now on reports `window`'s frame: once the window is on screen, and again whenever
    /// the manager changes the frame.
    virtual void watchFrame(QWindow* window) = 0;

signals:
    /// The frame around `window`'s content, in device-independent pixels on each side; all 0
    /// when nothing frames it (no window manager, or a frameless window).
    void frameKnown(QWindow* window, QMargins extents);
};

} // namespace vundel
