#include "ui/FittedText.h"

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
    m_ink = ink;
    update();
}

void FittedText::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QFont FittedText::fittedFont() const {
    QFont f = m_font;
    const qreal full = m_font.pixelSize();
    const qreal natural = QFontMetricsF(m_font).horizontalAdvance(m_text);
    if (natural <= width() || natural <= 0)
        return f;
    const qreal scale = qMax(m_minimumScale, width() / natural);
    // Whole pixels only; round down so the smaller size really fits.
    f.setPixelSize(qMax(1, int(full * scale)));
    if (f.pixelSize() < qCeil(full * m_minimumScale))
        f.setPixelSize(qCeil(full * m_minimumScale));
    return f;
}

QString FittedText::shownText() const {
    return QFontMetricsF(fittedFont()).elidedText(m_text, Qt::ElideRight, width());
}

QSize FittedText::sizeHint() const {
    const QFontMetrics fm(m_font);
    return QSize(fm.horizontalAdvance(m_text), fm.height());
}

QSize FittedText::minimumSizeHint() const {
    return QSize(0, QFontMetrics(m_font).height());
}

void FittedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont f = fittedFont();
    p.setFont(f);
    p.setPen(Theme::ink(m_ink, palette()));
    p.drawText(rect(), int(m_alignment), shownText());
}

} // namespace vundel
