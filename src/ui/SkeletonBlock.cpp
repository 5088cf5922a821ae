#include "ui/SkeletonBlock.h"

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
}

SkeletonBlock::~SkeletonBlock() {
    if (QCoreApplication::instance())
        SkeletonPulse::shared()->detach(this);
}

QSize SkeletonBlock::sizeHint() const {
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

void SkeletonBlock::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SkeletonPulse::shared()->attach(this);
}

void SkeletonBlock::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    SkeletonPulse::shared()->detach(this);
}

} // namespace vundel
