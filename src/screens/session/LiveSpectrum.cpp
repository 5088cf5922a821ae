/*
 * Draws the spectrum for a moment taken from a SpectrumClock: a tick asks for a repaint, and
 * paintEvent() lays the bars out afresh from drawnTime().
 */
#include "screens/session/LiveSpectrum.h"

#include "screens/session/Spectrum.h"
#include "screens/session/SpectrumClock.h"

#include <QPainter>

namespace vundel {

LiveSpectrum::LiveSpectrum(QWidget* parent) : QWidget(parent), m_clock(new SpectrumClock(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_clock, &SpectrumClock::ticked, this, qOverload<>(&QWidget::update));
}

void LiveSpectrum::setRunning(bool running) {
    m_running = running;
    m_clock->setRunning(running);
}

void LiveSpectrum::setSpeed(double speed) {
    if (m_speed == speed)
        return;
    m_speed = speed;
    // Shows the new speed even when the clock is stopped and sends no ticks.
    update();
}

double LiveSpectrum::drawnTime() const {
    // At clock time 10 and speed 0.5, the bars are those of time 5.
    return m_clock->time() * m_speed;
}

void LiveSpectrum::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Spectrum::paint(painter, Spectrum::layout(drawnTime(), QSizeF(size())), palette());
}

} // namespace vundel
