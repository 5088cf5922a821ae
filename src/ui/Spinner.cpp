/*
 * Draws a ring of spokes whose fade goes round with the clock. The ticker hands over clock times,
 * the tick handler turns each into a lead spoke, and paintEvent() shades the others by how far
 * they trail it. syncMotion() passes on whether movement is wanted; whether the spinner really
 * turns is read back from the ticker.
 */
#include "ui/Spinner.h"

#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"
#include "ui/Theme.h"

#include <QPainter>

#include <cmath>

namespace vundel {

namespace {
// One turn a second, one frame a spoke: the rate stays as low as the look allows.
constexpr int kTurnMs = 1000;
constexpr int kFramesPerSecond = Spinner::kSpokes * 1000 / kTurnMs;
} // namespace

Spinner::Spinner(QWidget* parent)
    : QWidget(parent), m_ticker(new AnimationTicker(this, kFramesPerSecond, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Working"));
    connect(m_ticker, &AnimationTicker::tick, this, [this](qint64 nowMs) {
        // Taken from the clock's own time, not counted up, so spinners on the same clock agree and
        // a late frame loses nothing: 1300 ms gives 300 * 8 / 1000 = spoke 2.
        const int lead = int((nowMs % kTurnMs) * kSpokes / kTurnMs);
        if (lead == m_lead)
            return;
        m_lead = lead;
        update();
    });
    connect(m_ticker, &AnimationTicker::tickingChanged, this, &Spinner::spinningChanged);
    connect(MotionSettings::instance(), &MotionSettings::reduceMotionChanged, this,
            &Spinner::syncMotion);
    // The signal reports changes alone, so the setting in force at construction is read here.
    syncMotion();
}

void Spinner::syncMotion() {
    const bool moving = !MotionSettings::instance()->reduceMotion();
    // Standing still means spoke 0 in the lead, wherever the turn was cut off.
    if (!moving && m_lead != 0) {
        m_lead = 0;
        update();
    }
    m_ticker->setWanted(moving);
}

bool Spinner::isSpinning() const {
    return m_ticker->isTicking();
}

void Spinner::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QColor Spinner::color() const {
    return m_color.isValid() ? m_color : Theme::secondaryColor(palette());
}

void Spinner::setDiameter(int diameter) {
    if (m_diameter == diameter)
        return;
    m_diameter = diameter;
    updateGeometry();
    update();
}

QSize Spinner::sizeHint() const {
    return QSize(m_diameter, m_diameter);
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QPointF centre = QRectF(rect()).center();
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    const qreal thickness = std::max(1.5, side / 9.0);
    p.translate(centre);
    const QColor base = color();
    for (int i = 0; i < kSpokes; ++i) {
        // The lead spoke at full strength, the ones behind it fading.
        const int behind = (m_lead - i + kSpokes) % kSpokes;
        QColor c = base;
        // Strength falls evenly from full at the lead to a fifth at the spoke seven behind. With
        // lead 1, spoke 3 is (1 - 3 + 8) % 8 = 6 behind and gets about 0.31 of the base alpha.
        c.setAlphaF(base.alphaF() * (1.0 - 0.8 * behind / (kSpokes - 1)));
        p.setPen(QPen(c, thickness, Qt::SolidLine, Qt::RoundCap));
        const qreal angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        const QPointF dir(std::cos(angle), std::sin(angle));
        // The round cap adds half the thickness, so the line ends that much early: at side 18 the
        // thickness is 2, the line stops at 8 and the cap reaches the edge at 9.
        p.drawLine(dir * inner, dir * (outer - thickness / 2));
    }
}

} // namespace vundel
