/*
 * Draws one rounded bar whose opacity comes from a pulse shared by the blocks, so they fade in
 * step. A ticker reports ticks and whether the block is seen; the block attaches to the pulse
 * while seen and detaches when that ends or it is destroyed. Reduced motion makes the ticker
 * unwanted.
 */
#include "ui/SkeletonBlock.h"

#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"
#include "ui/SkeletonPulse.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace vundel {

SkeletonBlock::SkeletonBlock(std::optional<int> width, int height, qreal radius, QWidget* parent)
    : QWidget(parent), m_width(width), m_height(height), m_radius(radius) {
    setSizePolicy(m_width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_height);
    if (m_width)
        setFixedWidth(*m_width);
    connect(SkeletonPulse::shared(), &SkeletonPulse::opacityChanged, this,
            qOverload<>(&QWidget::update));
    auto* ticker = new AnimationTicker(this, AnimationTicker::kPulseRate, this);
    connect(ticker, &AnimationTicker::tick, this, qOverload<>(&QWidget::update));
    connect(ticker, &AnimationTicker::seenChanged, this, [this](bool seen) {
        if (seen)
            SkeletonPulse::shared()->attach(this);
        else
            SkeletonPulse::shared()->detach(this);
    });
    MotionSettings* motion = MotionSettings::instance();
    // Read once here because the signal reports changes alone.
    ticker->setWanted(!motion->reduceMotion());
    connect(motion, &MotionSettings::reduceMotionChanged, ticker,
            [ticker](bool reduce) { ticker->setWanted(!reduce); });
}

SkeletonBlock::~SkeletonBlock() {
    // During shutdown the application object may already be gone; the shared pulse is then left
    // alone.
    if (QCoreApplication::instance())
        SkeletonPulse::shared()->detach(this);
}

QSize SkeletonBlock::sizeHint() const {
    // Without a fixed width the hint is 0 and the Expanding policy does the widening.
    return QSize(m_width.value_or(0), m_height);
}

QSize SkeletonBlock::minimumSizeHint() const {
    return sizeHint();
}

void SkeletonBlock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(SkeletonPulse::shared()->opacity());
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(path, Theme::placeholderFill(palette()));
}

} // namespace vundel
