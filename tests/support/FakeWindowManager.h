#pragma once

// A window manager that keeps what it was asked and reports the frame the test decides.

#include "platform/WindowManager.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace vundel::testing {

class FakeWindowManager : public WindowManager {
public:
    QList<QPointer<QWindow>> onEveryWorkspace;
    QList<QPointer<QWindow>> watched;

    void showOnEveryWorkspace(QWindow* window) override { onEveryWorkspace.append(window); }
    void watchFrame(QWindow* window) override { watched.append(window); }
    /// The manager framed `window` with `extents`.
    void frame(QWindow* window, const QMargins& extents) { emit frameKnown(window, extents); }
};

} // namespace vundel::testing
