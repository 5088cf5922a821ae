/*
 * Paints the session's amount in two layers: a cached pixmap with the dome, the elapsed time along
 * its arc and a separator, then the live text over it. The LiveSpectrum child is drawn on top, as
 * Qt paints children after their parent. setAmountMinor() sets off the NumberRoll, whose steps
 * repaint the text while the pixmap is reused. A new elapsed text, size, palette or style empties
 * m_backdrop, and the next paintEvent() rebuilds it.
 */
#include "screens/session/GiftsHero.h"

#include "model/TextFormatting.h"
#include "screens/session/ArcText.h"
#include "screens/session/HalfDisc.h"
#include "screens/session/LiveSpectrum.h"
#include "ui/MotionSettings.h"
#include "ui/NumberRoll.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace vundel {

namespace {
constexpr int kAmountSide = 96;
// Measured up from the region's bottom edge: with a region 200 high, the label ends at y = 172.
constexpr int kAmountBottom = 28;
constexpr int kArcInset = 12;
constexpr int kSpectrumPadding = 6;
} // namespace

GiftsHero::GiftsHero(QWidget* parent)
    : QWidget(parent), m_spectrum(new LiveSpectrum(this)), m_roll(new NumberRoll(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Matches the 0 that m_amountMinor starts with: setAmountMinor(0) returns early and would not
    // reach the roll.
    m_roll->jumpTo(0);
    connect(m_roll, &NumberRoll::shownChanged, this, qOverload<>(&QWidget::update));
    setAccessibleName(QStringLiteral("You made ") + formatRWF(0));
    connect(MotionSettings::instance(), &MotionSettings::reduceMotionChanged, this,
            &GiftsHero::syncMotion);
    // The signal tells of later changes only, so the current setting is applied once here.
    syncMotion();
}

QSize GiftsHero::sizeHint() const {
    // The extra pixel holds the separator, painted at y = 200 just below the region.
    return QSize(340, kRegionHeight + 1);
}

QSize GiftsHero::minimumSizeHint() const {
    return QSize(0, kRegionHeight + 1);
}

void GiftsHero::setAmountMinor(qint64 amountMinor) {
    if (m_amountMinor == amountMinor)
        return;
    m_amountMinor = amountMinor;
    m_roll->setValue(amountMinor);
    // Takes the final amount at once, so a screen reader is not given the numbers in between.
    setAccessibleName(QStringLiteral("You made ") + formatRWF(m_amountMinor));
    update();
}

void GiftsHero::setElapsed(const QString& elapsed) {
    if (m_elapsed == elapsed)
        return;
    m_elapsed = elapsed;
    m_backdrop = QPixmap();
    update();
}

void GiftsHero::setAnimating(bool animating) {
    m_animating = animating;
    m_spectrum->setRunning(animating);
}

// Reduce Motion slows the bars but does not stop them; whether they run is up to setAnimating().
void GiftsHero::syncMotion() {
    m_spectrum->setSpeed(MotionSettings::instance()->reduceMotion() ? 0.5 : 1.0);
}

// Leaves 24 on each side: a width of 340 gives 292, 600 is held at 400, and 40 gives 0.
double GiftsHero::domeSide(double width) {
    return std::max(0.0, std::min(width - 48.0, 2.0 * kRegionHeight));
}

QRectF GiftsHero::domeRect() const {
    const double w = domeSide(width());
    // Half as high as wide, standing on the region's bottom edge: at width 340 this is x 24, y 54,
    // 292 by 146.
    return QRectF((width() - w) / 2.0, kRegionHeight - w * 0.5, w, w * 0.5);
}

void GiftsHero::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // The pixmap holds colours already taken from the palette, so a repaint alone would show
        // the old ones.
        m_backdrop = QPixmap();
        update();
    }
}

void GiftsHero::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_backdrop = QPixmap();
    // toAlignedRect() rounds outwards to whole pixels, so the box covers a dome with fractional
    // edges before the side padding comes off.
    const QRect dome = domeRect().toAlignedRect();
    m_spectrum->setGeometry(dome.adjusted(kSpectrumPadding, 0, -kSpectrumPadding, 0));
}

QFont GiftsHero::amountFont(const QString& text, int width) {
    QFont font = Theme::font(TextStyle::largeTitle, QFont::Black);
    font.setPixelSize(36);
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural > width && natural > 0) {
        // Text 300 wide in a space of 200 gets 36 * 200 / 300 = 24 pixels. In a space of 100 it
        // would get 12 and is held at 18, so a long amount can still be wider than `width`.
        const int size = std::max(18, int(36.0 * width / natural));
        font.setPixelSize(size);
    }
    return font;
}

void GiftsHero::paintEvent(QPaintEvent*) {
    const QPalette pal = palette();
    const qreal ratio = devicePixelRatioF();
    // The size check also catches a new pixel ratio, as on a move to another screen, for which no
    // handler here empties the pixmap.
    if (m_backdrop.isNull() || m_backdrop.size() != size() * ratio) {
        m_backdrop = QPixmap(size() * ratio);
        // From here on painting is in logical coordinates: at ratio 2, a widget 340 wide has a
        // pixmap of 680 pixels.
        m_backdrop.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined until it is filled.
        m_backdrop.fill(Qt::transparent);
        QPainter backdrop(&m_backdrop);
        const QRectF dome = domeRect();
        Dome::paint(backdrop, dome, pal);
        QList<ArcText::Glyph> glyphs = ArcText::layout(m_elapsed, dome.size(), kArcInset);
        // The layout is given only the dome's size, so the glyphs are moved to the dome's corner
        // here.
        for (ArcText::Glyph& g : glyphs) {
            g.x += dome.left();
            g.y += dome.top();
        }
        ArcText::paint(backdrop, glyphs, pal);
        backdrop.fillRect(QRect(0, kRegionHeight, width(), 1), Theme::separatorColor(pal));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);

    // Comes to 0 for a width of 192 or less; amountFont() then falls back to its 18-pixel floor.
    const int textWidth = std::max(0, width() - 2 * kAmountSide);
    const QFont label = Theme::font(TextStyle::headline, QFont::Medium);
    const int labelHeight = QFontMetrics(label).height();
    const int labelTop = kRegionHeight - kAmountBottom - labelHeight;
    painter.setFont(label);
    painter.setPen(Theme::secondaryColor(pal));
    painter.drawText(QRect(kAmountSide, labelTop, textWidth, labelHeight), Qt::AlignCenter,
                     QStringLiteral("You made"));
    const QString amount = formatRWF(m_roll->shown());
    // Fitted to the number on show, so the font can shrink during a roll as digits are added.
    const QFont amountFace = amountFont(amount, textWidth);
    const int amountHeight = QFontMetrics(amountFace).height();
    painter.setFont(amountFace);
    painter.setPen(Theme::primaryColor(pal));
    // Stacked 4 above the label, across the whole width: an amount held at the smallest font can
    // run into the side margins.
    painter.drawText(QRect(0, labelTop - 4 - amountHeight, width(), amountHeight), Qt::AlignCenter,
                     amount);
}

} // namespace vundel
