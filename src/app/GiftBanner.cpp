/*
 * Slides a gift notice down from above its parent's top edge and back up again. One spring value,
 * 0 for away and 1 for at rest, drives both place and opacity through applyTransition(), and
 * landed() ends either direction, with m_leaving deciding whether the banner is then hidden. When
 * motion is not allowed, show() and dismiss() jump straight to the end state. The parent's resizes
 * arrive through an event filter and place the banner again, and the card's shadow is kept as a
 * picture between paints.
 */
#include "app/GiftBanner.h"

#include "ui/Card.h"
#include "ui/MotionSettings.h"
#include "ui/Shadows.h"
#include "ui/Spring.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace vundel {

namespace {

constexpr int kMaxWidth = 420;
constexpr int kTopPadding = 10;
constexpr qreal kCardRadius = 20;
const QColor kShadowColor(0, 0, 0, 46);
constexpr qreal kShadowBlur = 14;
constexpr qreal kShadowOffsetY = 6;

class BannerCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Card::paintPlate(p, QRectF(rect()), palette(), kCardRadius);
    }
};

class GiftBadge : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::greenColor(palette()));
        p.drawEllipse(rect());
        const int s = Theme::symbolSize(TextStyle::title3);
        Symbols::paint(p, QRectF((width() - s) / 2.0, (height() - s) / 2.0, s, s),
                       QStringLiteral("gift.fill"), Qt::white);
    }
};

} // namespace

GiftBanner::GiftBanner(QWidget* parent)
    : QWidget(parent), m_card(new BannerCard(this)), m_fade(new QGraphicsOpacityEffect(this)),
      m_transition(new SpringAnimation(this, Spring(0.5, 1.0), this)) {
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 4, 16, 20); // room for the shadow
    outer->addWidget(m_card);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* badge = new GiftBadge(m_card);
    badge->setFixedSize(38, 38);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Names and messages are the fans' own words: never markup.
    m_title = new QLabel(m_card);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(TextStyle::headline));
    m_detail = new QLabel(m_card);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setFont(Theme::font(TextStyle::subheadline));
    m_detail->setWordWrap(true);
    // Room for two lines and 2 spare pixels; a longer detail wraps but gets no more height.
    m_detail->setMaximumHeight(m_detail->fontMetrics().lineSpacing() * 2 + 2);
    QPalette secondary = m_detail->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondaryColor(palette()));
    m_detail->setPalette(secondary);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);

    setAccessibleName(QStringLiteral("Gift"));
    m_fade->setOpacity(1);
    setFading(false);
    setGraphicsEffect(m_fade);
    // Half a pixel of the way in or out is what still shows.
    m_transition->setPrecision(0.002);
    // Set before the signals are connected, so applyTransition() does not run during construction.
    m_transition->setValue(1);
    connect(m_transition, &SpringAnimation::valueChanged, this, &GiftBanner::applyTransition);
    connect(m_transition, &SpringAnimation::settled, this, &GiftBanner::landed);
    // An explicit hide keeps the banner from appearing together with its parent.
    QWidget::hide();
    if (parent)
        parent->installEventFilter(this);
}

QString GiftBanner::title() const {
    return m_title->text();
}
QString GiftBanner::detail() const {
    return m_detail->text();
}

void GiftBanner::show(const QString& id, const QString& title, const QString& detail) {
    // A banner already there takes the next gift's text where it stands: a burst of gifts
    // would otherwise restart the entrance with each one.
    const bool fresh = isHidden() || m_leaving;
    m_id = id;
    m_title->setText(title);
    m_detail->setText(detail);
    if (!fresh)
        return;
    // Cleared before reposition(), which may finish a running transition: landed() would hide the
    // banner while this is set.
    m_leaving = false;
    m_transition->setValue(1);
    reposition();
    raise();
    QWidget::show();
    if (!motionAllowed()) {
        setFading(false);
        move(restingPos());
        return;
    }
    runTransition(true);
}

void GiftBanner::dismiss() {
    m_id.reset();
    if (isHidden() || m_leaving)
        return;
    if (!motionAllowed()) {
        m_transition->setValue(1);
        setFading(false);
        QWidget::hide();
        return;
    }
    // Set before runTransition(), which can call landed() at once, and landed() hides the banner
    // only with this flag.
    m_leaving = true;
    runTransition(false);
}

bool GiftBanner::motionAllowed() const {
    const QWidget* host = parentWidget();
    return host && !MotionSettings::instance()->reduceMotion() && host->window()->isVisible() &&
           !host->window()->isMinimized();
}

QPoint GiftBanner::restingPos() const {
    const QWidget* host = parentWidget();
    // The layout's top margin of 4 is taken off: the banner sits at 6 and its card at 10.
    return host ? QPoint((host->width() - width()) / 2, kTopPadding - 4) : pos();
}

void GiftBanner::runTransition(bool entering) {
    // Entering starts above the top edge, transparent; leaving goes back there from
    // wherever the banner is.
    setFading(true);
    if (entering)
        m_transition->setValue(0);
    m_transition->animateTo(entering ? 1 : 0);
    // When the spring has nothing to run, the end state is applied by hand. Otherwise the effect
    // would stay on and a leaving banner would stay visible.
    if (!m_transition->isRunning()) {
        applyTransition(m_transition->value());
        landed();
    }
}

void GiftBanner::landed() {
    setFading(false);
    if (m_leaving) {
        m_leaving = false;
        QWidget::hide();
    }
}

void GiftBanner::applyTransition(double progress) {
    const QPoint rest = restingPos();
    const QPoint away(rest.x(), -height());
    // With a height of 100 and a resting place at 6, halfway is -100 + 106 * 0.5 = -47.
    move(away + (rest - away) * progress);
    m_fade->setOpacity(std::clamp(progress, 0.0, 1.0));
}

void GiftBanner::setFading(bool fading) {
    // Off while the banner stands still: an effect renders through an offscreen picture.
    m_fade->setEnabled(fading);
}

bool GiftBanner::isMoving() const {
    return m_transition->isRunning();
}

qreal GiftBanner::opacity() const {
    // A disabled effect does not touch the drawing, so the banner is opaque whatever value the
    // effect holds.
    return m_fade->isEnabled() ? m_fade->opacity() : 1.0;
}

void GiftBanner::reposition() {
    QWidget* host = parentWidget();
    if (!host)
        return;
    // The 32 are the side margins of 16 each, so the card itself is at most 420 wide; a parent of
    // 400 leaves it 368. The size is set first because restingPos() depends on it.
    const int width = std::min(kMaxWidth + 32, host->width());
    resize(width, sizeHint().height());
    if (isMoving()) {
        // A resize midway lands the transition where it would have ended.
        m_transition->finish();
        return;
    }
    move(restingPos());
}

void GiftBanner::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void GiftBanner::paintEvent(QPaintEvent*) {
    // The card's shadow, blurred once per size: whatever repaints under the banner (a pulse)
    // repaints it too, and a graphics effect would blur again every time.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    const QRect card = m_card->geometry();
    // Size, card place and pixel ratio are all the picture depends on. The colour is a constant,
    // so a palette change needs no new one.
    if (m_shadow.size() != pixels || m_shadowCard != card ||
        !qFuzzyCompare(m_shadow.devicePixelRatio(), dpr)) {
        QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is read for blurring.
            QPainter p(&shape);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            QPainterPath plate;
            plate.addRoundedRect(QRectF(card).translated(0, kShadowOffsetY), kCardRadius,
                                 kCardRadius);
            p.fillPath(plate, kShadowColor);
        }
        // The image is in device pixels, so the blur grows with the ratio: 14 becomes 28 at a
        // ratio of 2.
        m_shadow = Shadows::blurred(shape, kShadowBlur * dpr);
        m_shadow.setDevicePixelRatio(dpr);
        m_shadowCard = card;
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_shadow);
}

bool GiftBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        reposition();
    // The event is only observed, so the parent still handles its own resize. A hidden banner is
    // skipped above, since show() places it anyway.
    return QWidget::eventFilter(watched, event);
}

} // namespace vundel
