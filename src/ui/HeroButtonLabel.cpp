/*
 * Draws a capsule button whose face, inner shadow, symbol and title are painted by the button
 * itself, while the drop shadow sits on a separate underlay widget. Setters store a value,
 * repaint, and renew the size hint where the width depends on it. The pulse gets its state from
 * two sides: syncPulse() says whether it is wanted, the show and hide events whether the button is
 * shown. Both shadows are kept as images and made again only when size or pixel ratio changes, so
 * pulse frames stay cheap.
 */
#include "ui/HeroButtonLabel.h"

#include "ui/PulseAnimation.h"
#include "ui/Shadows.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Underlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace vundel {

namespace {
// The radius is half the height, which makes the ends half circles. Fill, hit area and both
// shadows use this one shape and so stay in line.
QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const qreal r = rect.height() / 2.0;
    path.addRoundedRect(rect, r, r);
    return path;
}

// Adds the same amount to each colour channel, stops at 1 and leaves alpha alone: 0.98 raised by
// 0.05 gives 1.0.
QColor brightened(const QColor& color, qreal amount) {
    auto up = [amount](qreal c) { return qBound(0.0, c + amount, 1.0); };
    return QColor::fromRgbF(up(color.redF()), up(color.greenF()), up(color.blueF()),
                            color.alphaF());
}
// The drop shadow below the capsule.
const QColor kShadowColor(0, 0, 0, 64);
constexpr qreal kShadowBlur = 16;
constexpr qreal kShadowOffsetY = 4;
// The shadow image is no larger than the underlay, so whatever offset and blur push past this
// margin is cut off.
constexpr int kShadowMargin = HeroButtonLabel::kShadowReach;

} // namespace

/// The capsule's drop shadow, under the button, painted from a blurred image made once per
/// size: the button's own frames (its pulse) repaint nothing blurred, where a graphics effect
/// on the button would blur again on every one of them.
class HeroButtonShadow : public Underlay {
public:
    explicit HeroButtonShadow(HeroButtonLabel* button)
        : Underlay(button, QMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin)),
          m_button(button) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal dpr = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        // Only size and pixel ratio shape the image. The enabled state is applied as opacity when
        // drawing, so a change of it needs no new blur.
        if (m_image.size() != pixels || !qFuzzyCompare(m_image.devicePixelRatio(), dpr)) {
            QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            {
                // The inner block ends this painter before the image is handed on to be blurred.
                QPainter p(&shape);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(dpr, dpr);
                const QRectF face = ownerRect();
                p.fillPath(capsule(face.translated(0, kShadowOffsetY)), kShadowColor);
            }
            // The image is in device pixels, so the blur scales with them: 16 becomes 32 at a
            // ratio of 2. The ratio is set on the result afterwards, so that it draws at its
            // logical size.
            m_image = Shadows::blurred(shape, kShadowBlur * dpr);
            m_image.setDevicePixelRatio(dpr);
        }
        QPainter p(this);
        // The same 0.45 as faceOpacity(), so that shadow and face fade together.
        p.setOpacity(m_button && m_button->isEnabled() ? 1.0 : 0.45);
        p.drawImage(QPointF(0, 0), m_image);
    }

private:
    QPointer<HeroButtonLabel> m_button;
    QImage m_image;
};

HeroButtonLabel::HeroButtonLabel(const QString& title, const QString& systemImage,
                                 const QColor& fill, const QColor& ink, bool pulsing,
                                 QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_systemImage(systemImage), m_fill(fill), m_ink(ink),
      m_pulsing(pulsing), m_pulse(new PulseAnimation(0.3, 550, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_title);
    connect(m_pulse, &PulseAnimation::opacityChanged, this, qOverload<>(&QWidget::update));
    syncPulse();
}

void HeroButtonLabel::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    setAccessibleName(m_title);
    updateGeometry();
    update();
    emit titleChanged(m_title);
}

// The symbol affects more than the picture: the pulse needs one to run, and sizeHint() adds room
// for it.
void HeroButtonLabel::setSystemImage(const QString& name) {
    if (m_systemImage == name)
        return;
    m_systemImage = name;
    syncPulse();
    updateGeometry();
    update();
    emit systemImageChanged(m_systemImage);
}

void HeroButtonLabel::setFill(const QColor& fill) {
    if (m_fill == fill)
        return;
    m_fill = fill;
    update();
    emit fillChanged(m_fill);
}

void HeroButtonLabel::setInk(const QColor& ink) {
    if (m_ink == ink)
        return;
    m_ink = ink;
    update();
    emit inkChanged(m_ink);
}

void HeroButtonLabel::setPulsing(bool pulsing) {
    if (m_pulsing == pulsing)
        return;
    m_pulsing = pulsing;
    syncPulse();
    emit pulsingChanged(m_pulsing);
}

// Without a symbol there is nothing to pulse, so the animation is not wanted even while m_pulsing
// is set. Call this after changing either value.
void HeroButtonLabel::syncPulse() {
    m_pulse->setWanted(m_pulsing && !m_systemImage.isEmpty());
}

// m_hovering is tracked while disabled too, so a button enabled under the pointer brightens at
// once.
qreal HeroButtonLabel::brightness() const {
    return m_hovering && isEnabled() ? 0.05 : 0.0;
}

qreal HeroButtonLabel::faceOpacity() const {
    return isEnabled() ? 1.0 : 0.45;
}

void HeroButtonLabel::setHovering(bool hovering) {
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    update();
    emit hoveringChanged(m_hovering);
}

// sizeHint() and paintEvent() both measure with this font. Letter spacing widens the title, so
// measuring with another font would give a wrong width.
QFont HeroButtonLabel::titleFont() const {
    QFont f = Theme::font(TextStyle::subheadline, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}

// A title 100 wide without a symbol asks for 100 + 2 * 24 = 148 by 48; a symbol adds its size and
// a gap of 8.
QSize HeroButtonLabel::sizeHint() const {
    const QFontMetrics fm(titleFont());
    int width = fm.horizontalAdvance(shownTitle());
    if (!m_systemImage.isEmpty())
        width += Theme::symbolSize(TextStyle::body) + 8;
    return QSize(width + 2 * 24, kMinimumHeight);
}

// A layout may squeeze the button to a 48-pixel square; the title is then elided.
QSize HeroButtonLabel::minimumSizeHint() const {
    return QSize(kMinimumHeight, kMinimumHeight);
}

bool HeroButtonLabel::hitButton(const QPoint& pos) const {
    return capsule(QRectF(rect())).contains(QPointF(pos));
}

void HeroButtonLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(faceOpacity());
    const QRectF face(rect());
    const QPainterPath shape = capsule(face);
    const QColor fill = brightened(m_fill, brightness());
    p.fillPath(shape, isDown() ? fill.darker(108) : fill);

    const qreal dpr = devicePixelRatioF();
    // The fill is not part of this image, so setFill() can leave it in place.
    if (m_innerShadow.size() != (QSizeF(size()) * dpr).toSize() ||
        !qFuzzyCompare(m_innerShadow.devicePixelRatio(), dpr))
        m_innerShadow =
            Shadows::innerShadow(shape, QColor(0, 0, 0, 89), 6, QPointF(0, 3), size(), dpr);
    p.drawImage(QPointF(0, 0), m_innerShadow);
    if (hasFocus()) {
        // Keyboard focus: a ring of the ink just inside the edge.
        const QRectF ring = face.adjusted(2, 2, -2, -2);
        p.setPen(QPen(Theme::withOpacity(m_ink, 0.7), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }

    // Symbol and title, centred together.
    const QFont font = titleFont();
    const QFontMetricsF fm(font);
    const QString title = shownTitle();
    const int symbol = m_systemImage.isEmpty() ? 0 : Theme::symbolSize(TextStyle::body);
    const qreal gap = symbol > 0 && !title.isEmpty() ? 8 : 0;
    // Keeps 16 pixels free at each end. On a face 200 wide with a symbol of 20 and a gap of 8, the
    // title may take 140. A title of 100 makes a group of 128, so the symbol starts at 36 and the
    // title at 64.
    const qreal textWidth = qMin(fm.horizontalAdvance(title), face.width() - 32 - symbol - gap);
    qreal x = face.center().x() - (symbol + gap + textWidth) / 2.0;
    if (symbol > 0) {
        p.save();
        // Multiplied, so a disabled button keeps its fading: 0.45 with a pulse of 0.5 gives 0.225.
        // The restore() below leaves the title out of the pulse.
        p.setOpacity(p.opacity() * m_pulse->opacity());
        const QRectF box(x, face.center().y() - symbol / 2.0, symbol, symbol);
        Symbols::paint(p, box, m_systemImage, m_ink);
        p.restore();
        x += symbol + gap;
    }
    p.setFont(font);
    p.setPen(m_ink);
    // The extra pixel is slack for rounding, so that a title that just fits is not elided.
    const QRectF textBox(x, face.top(), textWidth + 1, face.height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(title, Qt::ElideRight, textBox.width()));
}

void HeroButtonLabel::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void HeroButtonLabel::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void HeroButtonLabel::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    m_pulse->setShown(true);
}

void HeroButtonLabel::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    m_pulse->setShown(false);
}

void HeroButtonLabel::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The shadow is a widget of its own, so repainting the button does not refresh its opacity.
    if (event->type() == QEvent::EnabledChange) {
        update();
        if (m_shadow)
            m_shadow->update();
    }
}

QWidget* HeroButtonLabel::shadow() const {
    return m_shadow;
}

HeroButtonLabel::~HeroButtonLabel() {
    // If the shadow was destroyed earlier, the QPointer is null and this does nothing.
    delete m_shadow;
}

// A parent given to the constructor is set before this override is in force, so its ParentChange
// never arrives here; Show covers that case. The check on m_shadow keeps it to one shadow at a
// time, however often the button is shown or moved.
bool HeroButtonLabel::event(QEvent* event) {
    const bool handled = QAbstractButton::event(event);
    // The drop shadow falls outside the capsule, onto whatever is behind it; once made it
    // follows the button by itself.
    // (The type first: events come while the members are still being made.)
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && !m_shadow &&
        parentWidget())
        m_shadow = new HeroButtonShadow(this);
    return handled;
}

} // namespace vundel
