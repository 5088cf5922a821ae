#include "app/FloatingPanel.h"

#include "app/FocusThread.h"
#include "platform/WindowManager.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace vundel {

FloatingPanel::FloatingPanel(LiveStore* live, WindowManager* windows, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_windows(windows) {
    setWindowTitle(QStringLiteral("Requests"));
    setObjectName(QStringLiteral("floatingPanel"));
    // Shown over whatever is in front without taking its focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setMinimumSize(280, 320);
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FocusThread(live, this));
}

void FloatingPanel::showEvent(QShowEvent* event) {
    // Sent after the native window exists and before it is mapped.
    if (m_windows && windowHandle()) {
        m_windows->showOnEveryWorkspace(windowHandle());
        m_windows->watchFrame(windowHandle());
    }
    QWidget::showEvent(event);
}

void FloatingPanel::closeEvent(QCloseEvent* event) {
    emit closing();
    // Only hidden: the same panel opens again later.
    event->accept();
}

void FloatingPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible())
        emit frameChanged();
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible())
        emit frameChanged();
}

} // namespace vundel
