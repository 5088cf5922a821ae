/*
 * A push button with two faces: the bordered one is left to QPushButton, and the prominent one is
 * painted here in full. The icon is tinted when it is set, so a change of symbol, prominence or
 * palette has to go through refreshIcon(). The title, symbol and prominence setters return early
 * on an equal value, so their signals report real changes.
 */
#include "ui/WideLabel.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace vundel {

WideLabel::WideLabel(const QString& title, const QString& systemImage, QWidget* parent)
    : QPushButton(title, parent), m_systemImage(systemImage) {
    setFont(Theme::font(TextStyle::body));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setIconSize(QSize(Theme::symbolSize(TextStyle::body), Theme::symbolSize(TextStyle::body)));
    // Asks for a repaint when the pointer enters or leaves, which the hover shade in paintEvent()
    // needs.
    setAttribute(Qt::WA_Hover);
    refreshIcon();
}

void WideLabel::setTitle(const QString& title) {
    if (text() == title)
        return;
    setText(title);
    emit titleChanged(title);
}

void WideLabel::setSystemImage(const QString& name) {
    if (m_systemImage == name)
        return;
    m_systemImage = name;
    refreshIcon();
    emit systemImageChanged(name);
}

void WideLabel::setProminent(bool prominent) {
    if (m_prominent == prominent)
        return;
    m_prominent = prominent;
    setFont(Theme::font(TextStyle::body, prominent ? QFont::DemiBold : QFont::Normal));
    // Comes after m_prominent is set, because inkColor() reads it: white on the filled face, the
    // palette's button text otherwise.
    refreshIcon();
    update();
    emit prominentChanged(prominent);
}

WideLabel* WideLabel::actionButton(const QString& title, bool prominent, QWidget* parent) {
    auto* button = new WideLabel(title, {}, parent);
    // Replaces the constructor's Expanding policy: the size hint becomes the least width, and the
    // button can still grow.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setControlSize(ControlSize::large);
    button->setProminent(prominent);
    return button;
}

void WideLabel::setControlSize(ControlSize size) {
    m_controlSize = size;
    setMinimumHeight(size == ControlSize::large ? 32 : 0);
    updateGeometry();
}

// The large size adds 16 to the width and raises the height to at least 32: 80x24 becomes 96x32,
// while a taller hint keeps its height.
QSize WideLabel::sizeHint() const {
    QSize s = QPushButton::sizeHint();
    if (m_controlSize == ControlSize::large)
        s = s.expandedTo(QSize(s.width() + 16, 32));
    return s;
}

QColor WideLabel::inkColor() const {
    return m_prominent ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
}

void WideLabel::refreshIcon() {
    if (m_systemImage.isEmpty())
        setIcon(QIcon());
    else
        setIcon(Symbols::icon(m_systemImage, inkColor()));
}

// The bordered icon carries the palette's button text colour, so a switch between light and dark
// would leave it in the old one.
void WideLabel::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcon();
}

void WideLabel::paintEvent(QPaintEvent* event) {
    if (!m_prominent) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Fades everything painted below, icon and title included.
    if (!isEnabled())
        p.setOpacity(0.45);
    QColor fill = Theme::accentColor(palette());
    if (isDown())
        fill = fill.darker(115);
    else if (underMouse() && isEnabled())
        fill = fill.lighter(108);
    QPainterPath face;
    // The half-pixel inset keeps the antialiased edge inside the widget.
    face.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    p.fillPath(face, fill);
    if (hasFocus()) {
        p.setPen(QPen(Theme::withOpacity(fill.lighter(150), 0.9), 2));
        p.drawPath(face);
    }

    // Symbol and title centred together.
    const QFontMetrics fm(font());
    const int gap = icon().isNull() ? 0 : 6;
    const int iconSide = icon().isNull() ? 0 : iconSize().width();
    const int textWidth = fm.horizontalAdvance(text());
    // The cap leaves at least 8 pixels on each side. At width 200, an icon of 16, a gap of 6 and a
    // text of 60 make 82, so the icon starts at 59 and the title at 81.
    const int total = qMin(width() - 16, iconSide + gap + textWidth);
    int x = (width() - total) / 2;
    if (iconSide > 0) {
        const QRect iconRect(x, (height() - iconSide) / 2, iconSide, iconSide);
        // Painted in QIcon's default Normal mode even when disabled; the painter's opacity does
        // the fading.
        icon().paint(&p, iconRect);
        x += iconSide + gap;
    }
    p.setPen(Qt::white);
    p.setFont(font());
    // Runs to 8 pixels before the right edge, and a title longer than that is elided.
    const QRect textRect(x, 0, width() - x - 8, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace vundel
