#pragma once

// Whether a widget can be seen: shown, and its window not minimised.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vundel {

/// Animations start and stop on `onScreenChanged`, so nothing ticks while the widget is
/// hidden or its window is minimised.
class OnScreenWatch : public QObject {
    Q_OBJECT

public:
    explicit OnScreenWatch(QWidget* widget);

    bool isOnScreen() const { return m_onScreen; }

signals:
    void onScreenChanged(bool onScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
    bool m_onScreen = false;
};

} // namespace vundel
