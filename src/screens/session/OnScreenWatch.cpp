/*
 * Follows a widget and its current window through an event filter and emits a signal only when the
 * combined visible state flips.
 */
#include "screens/session/OnScreenWatch.h"

#include <QEvent>

namespace vundel {

OnScreenWatch::OnScreenWatch(QWidget* widget) : QObject(widget), m_widget(widget) {
    widget->installEventFilter(this);
    update();
}

bool OnScreenWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::ParentChange:
        // The show event comes before the widget counts as visible to its children's
        // checks; look again once it has settled.
        Q_UNUSED(watched);
        QMetaObject::invokeMethod(this, &OnScreenWatch::update, Qt::QueuedConnection);
        update();
        break;
    default:
        break;
    }
    // Never consumes the event; the watched widgets handle it as usual.
    return false;
}

void OnScreenWatch::update() {
    if (!m_widget)
        return;
    QWidget* window = m_widget->window();
    if (window != m_window) {
        // When the widget is its own window, the filter from the constructor already covers it,
        // and removing it here would leave the widget unwatched.
        if (m_window && m_window != m_widget)
            m_window->removeEventFilter(this);
        m_window = window;
        if (m_window && m_window != m_widget)
            m_window->installEventFilter(this);
    }
    const bool onScreen =
        m_widget->isVisible() && !(window && (window->windowState() & Qt::WindowMinimized));
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    emit onScreenChanged(m_onScreen);
}

} // namespace vundel
