/*
 * Draws one line of text that shrinks to its width down to a minimum scale and is elided beyond
 * that. fittedFont() picks the size, shownText() elides at that size and paintEvent() draws with
 * both, all from the current width, so a resize needs no stored state. Measuring, eliding and
 * drawing each switch to tabular figures together, since a mix would misjudge the width.
 */
#include "ui/FittedText.h"

#include "ui/TabularFigures.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vundel {

FittedText::FittedText(const QString& text, TextStyle style, QFont::Weight weight,
                       qreal minimumScale, QWidget* parent)
    : QWidget(parent), m_font(Theme::font(style, weight)), m_text(text),
      m_minimumScale(minimumScale) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

void FittedText::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    updateGeometry();
    update();
    emit textChanged(m_text);
}

void FittedText::setInk(Theme::Ink ink) {
    // Colour and alignment do not affect the size, so a repaint is enough; setters that change the
    // text's extent also call updateGeometry().
    m_ink = ink;
    update();
}

void FittedText::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void FittedText::setPixelSize(int pixelSize) {
    m_font.setPixelSize(pixelSize);
    updateGeometry();
    update();
}

void FittedText::setTabularFigures(bool tabular) {
    if (m_tabular == tabular)
        return;
    m_tabular = tabular;
    updateGeometry();
    update();
}

qreal FittedText::advance(const QFont& font, const QString& text) const {
    return m_tabular ? TabularFigures::horizontalAdvance(font, text)
                     : QFontMetricsF(font).horizontalAdvance(text);
}

QFont FittedText::fittedFont() const {
    QFont f = m_font;
    // The arithmetic is in pixels, so the font must carry a pixel size; QFont reports -1 for one
    // set in points.
    const qreal full = m_font.pixelSize();
    const qreal natural = advance(m_font, m_text);
    // Text that fits keeps its full size, and an empty one leaves before the division by its
    // width.
    if (natural <= width() || natural <= 0)
        return f;
    // At 20 pixels, text 200 wide in a width of 150 gets a scale of 0.75, hence 15 pixels. In a
    // width of 50 a minimum scale of 0.5 wins over 0.25.
    const qreal scale = qMax(m_minimumScale, width() / natural);
    // Whole pixels only; round down so the smaller size really fits.
    f.setPixelSize(qMax(1, int(full * scale)));
    // Rounding down can slip below the minimum: 17 pixels at 0.5 gives 8, which is raised to 9.
    if (f.pixelSize() < qCeil(full * m_minimumScale))
        f.setPixelSize(qCeil(full * m_minimumScale));
    return f;
}

QString FittedText::shownText() const {
    const QFont font = fittedFont();
    return m_tabular ? TabularFigures::elided(font, m_text, width())
                     : QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, width());
}

QSize FittedText::sizeHint() const {
    const QFontMetrics fm(m_font);
    const int width = m_tabular ? qCeil(TabularFigures::horizontalAdvance(m_font, m_text))
                                : fm.horizontalAdvance(m_text);
    // Measured with the full-size font, not the fitted one, so a squeezed label still asks for the
    // room to grow back.
    return QSize(width, fm.height());
}

QSize FittedText::minimumSizeHint() const {
    // Zero width lets a layout squeeze the label; the height stays that of the full font, so the
    // row does not jump as the text shrinks.
    return QSize(0, QFontMetrics(m_font).height());
}

void FittedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont f = fittedFont();
    p.setFont(f);
    p.setPen(Theme::ink(m_ink, palette()));
    if (m_tabular)
        TabularFigures::draw(p, QRectF(rect()), m_alignment, shownText());
    else
        p.drawText(rect(), int(m_alignment), shownText());
}

} // namespace vundel
