/*
 * Turns a text style, an optional weight and an ink or fixed colour into the label's font and
 * palette. The setters store their choice and apply it at once; changeEvent() applies the colour
 * again when the palette or the parent changes.
 */
#include "ui/StyledLabel.h"

#include <QApplication>
#include <QEvent>

namespace vundel {

StyledLabel::StyledLabel(const QString& text, TextStyle style, Theme::Ink ink, QWidget* parent)
    : QLabel(text, parent), m_style(style), m_ink(ink) {
    // Text that looks like markup is shown as it stands.
    setTextFormat(Qt::PlainText);
    applyFont();
    applyColor();
}

void StyledLabel::setTextStyle(TextStyle style) {
    m_style = style;
    applyFont();
}

void StyledLabel::setWeight(QFont::Weight weight) {
    m_weight = weight;
    applyFont();
}

void StyledLabel::setInk(Theme::Ink ink) {
    m_ink = ink;
    applyColor();
}

void StyledLabel::setColor(const QColor& color) {
    m_color = color;
    applyColor();
}

QColor StyledLabel::textColor() const {
    return palette().color(foregroundRole());
}

void StyledLabel::applyFont() {
    setFont(m_weight ? Theme::font(m_style, *m_weight) : Theme::font(m_style));
}

void StyledLabel::applyColor() {
    // Worked out from what this label would inherit, never from its own
    // override, so that a change of appearance reaches it.
    const QPalette inherited =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    const QColor color = m_color.isValid() ? m_color : Theme::ink(m_ink, inherited);
    QPalette own = palette();
    // A colour that only matches by inheritance is not enough: it must be set on this label,
    // together with its dimmed form for the disabled state.
    if (own.color(QPalette::Active, QPalette::WindowText) == color &&
        own.isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    // Starts from an empty palette, so the text colour is the only role overridden and the others
    // go on being inherited.
    QPalette p;
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Theme::withOpacity(color, 0.45));
    // setPalette() sends a PaletteChange to this label before it returns; the flag keeps
    // changeEvent() from calling back in here.
    m_applying = true;
    setPalette(p);
    m_applying = false;
}

void StyledLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (!m_applying &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange))
        applyColor();
}

} // namespace vundel
