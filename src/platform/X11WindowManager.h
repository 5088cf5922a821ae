#pragma once

#include "platform/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace vundel {

/// The window manager of an X11 desktop, through the EWMH properties (_NET_WM_DESKTOP,
/// _NET_WM_STATE_STICKY, _NET_FRAME_EXTENTS). A frame is read when the window is mapped and
/// whenever the manager sets its extents again; without a manager (or its extents) it is 0.
/// On other platforms (Wayland, offscreen) it asks for nothing and reports Qt's own frame
/// margins once the window is exposed.
class X11WindowManager : public WindowManager, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11WindowManager(QObject* parent = nullptr);
    ~X11WindowManager() override;

    void showOnEveryWorkspace(QWindow* window) override;
    void watchFrame(QWindow* window) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    /// Whether it speaks to an X server (else it only reports Qt's margins).
    bool isX11() const { return m_x11; }
    /// The extents the manager set on `window`, none when it set none.
    std::optional<QMargins> readFrameExtents(QWindow* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow* watchedWindow(quint32 id) const;
    void report(QWindow* window);

    bool m_x11 = false;
    quint32 m_extentsAtom = 0;
    QList<QPointer<QWindow>> m_watched;
};

} // namespace vundel
