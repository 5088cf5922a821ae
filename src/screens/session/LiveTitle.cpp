/*
 * Paints a status dot left of a fitted title and keeps the dot, the pulse and the accessible name
 * in step with the title and live flag. The setters return early on an unchanged value and
 * otherwise go through sync(). The pulse is told two separate things: whether it is wanted, from
 * sync(), and whether it can be seen, from the watch.
 */
#include "screens/session/LiveTitle.h"

#include "screens/session/OnScreenWatch.h"
#include "ui/FittedText.h"
#include "ui/PulseAnimation.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vundel {

namespace {
constexpr int kDot = 8;
} // namespace

LiveTitle::LiveTitle(const QString& title, bool live, QWidget* parent)
    : QWidget(parent), m_title(new FittedText(title, TextStyle::headline,
                                              Theme::font(TextStyle::headline).weight(), 1.0)),
      m_live(live), m_pulse(new PulseAnimation(0.2, 700, this)), m_watch(new OnScreenWatch(this)) {
    auto* layout = new QHBoxLayout(this);
    // Keeps 8 + 8 = 16 pixels free on the left, where paintEvent() draws the dot.
    layout->setContentsMargins(kDot + 8, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    connect(m_pulse, &PulseAnimation::opacityChanged, this, qOverload<>(&QWidget::update));
    connect(m_watch, &OnScreenWatch::onScreenChanged, m_pulse, &PulseAnimation::setShown);
    // The watch may have settled its state in its own constructor, before the connection above
    // existed, so the current value is read once here.
    m_pulse->setShown(m_watch->isOnScreen());
    sync();
}

QString LiveTitle::accessibleLabel(const QString& title, bool live) {
    return title + (live ? QStringLiteral(", live") : QStringLiteral(", paused"));
}

QString LiveTitle::title() const {
    return m_title->text();
}

void LiveTitle::setTitle(const QString& title) {
    if (m_title->text() == title)
        return;
    m_title->setText(title);
    sync();
}

void LiveTitle::setLive(bool live) {
    if (m_live == live)
        return;
    m_live = live;
    sync();
}

void LiveTitle::sync() {
    m_pulse->setWanted(m_live);
    setAccessibleName(accessibleLabel(m_title->text(), m_live));
    update();
}

QColor LiveTitle::dotColor() const {
    return m_live ? Theme::accentColor(palette()) : Theme::yellowColor(palette());
}

qreal LiveTitle::dotOpacity() const {
    return m_live ? m_pulse->opacity() : 1.0;
}

void LiveTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(dotOpacity());
    painter.setBrush(dotColor());
    // Centred vertically: at a height of 24 the dot starts at (24 - 8) / 2 = 8.
    painter.drawEllipse(QRectF(0, (height() - kDot) / 2.0, kDot, kDot));
}

} // namespace vundel
