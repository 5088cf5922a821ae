#include "ui/NumberRoll.h"

#include "ui/Spring.h"

#include <QLabel>
#include <QWidget>

#include <cmath>
#include <limits>

namespace vundel {

NumberRoll::NumberRoll(QWidget* watched, QObject* parent)
    : QObject(parent ? parent : watched),
      m_spring(new SpringAnimation(watched, Spring::standard(), this)) {
    // A thousandth of the way is less than a digit's roll shows.
    m_spring->setPrecision(1e-3);
    m_spring->setValue(1);
    connect(m_spring, &SpringAnimation::valueChanged, this, &NumberRoll::onProgress);
}

bool NumberRoll::isRolling() const {
    return m_spring->isRunning();
}

qint64 NumberRoll::between(qint64 from, qint64 to, double share) {
    if (!(share > 0))
        return from;
    if (share >= 1)
        return to;
    // The distance can be wider than 64 bits; a long double carries 64 bits of mantissa, so
    // every 64-bit value and the distance between any two are exact in it.
    const long double distance = static_cast<long double>(__int128(to) - __int128(from));
    const long double low = std::min(from, to), high = std::max(from, to);
    const long double v = std::clamp(static_cast<long double>(from) + distance * share, low, high);
    return qint64(std::llroundl(v));
}

NumberRoll* NumberRoll::onLabel(QLabel* label, std::function<QString(qint64)> format) {
    auto* roll = new NumberRoll(label);
    label->setText(format(roll->shown()));
    connect(roll, &NumberRoll::shownChanged, label,
            [label, format = std::move(format)](qint64 v) { label->setText(format(v)); });
    return roll;
}

void NumberRoll::setValue(qint64 value) {
    if (!m_hasValue) {
        jumpTo(value);
        return;
    }
    if (value == m_to && (m_arrived || isRolling()))
        return;
    // From what shows now, at the speed it rolls with, scaled to the new distance.
    double velocity = 0;
    if (isRolling() && !m_arrived) {
        const long double before = static_cast<long double>(__int128(m_to) - __int128(m_from));
        const long double after = static_cast<long double>(__int128(value) - __int128(m_shown));
        if (after != 0)
            velocity = std::clamp(double(m_spring->velocity() * before / after), -20.0, 20.0);
    }
    m_from = m_shown;
    m_to = value;
    m_arrived = m_from == m_to;
    emit valueChanged(value);
    m_spring->animate(0, velocity, 1);
    if (!m_spring->isRunning())
        show(m_to);
}

void NumberRoll::jumpTo(qint64 value) {
    const bool changed = !m_hasValue || value != m_to;
    m_hasValue = true;
    m_from = m_to = value;
    m_arrived = true;
    m_spring->setValue(1);
    if (changed)
        emit valueChanged(value);
    show(value);
}

void NumberRoll::onProgress(double share) {
    if (share >= 1)
        m_arrived = true;
    show(m_arrived ? m_to : between(m_from, m_to, share));
}

void NumberRoll::show(qint64 shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged(shown);
}

} // namespace vundel
