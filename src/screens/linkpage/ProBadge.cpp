/*
 * Paints fixed text on a tinted capsule sized to fit it.
 */
#include "screens/linkpage/ProBadge.h"

#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace vundel {

namespace {
// Used for both measuring and painting, so the size hint matches the text drawn.
QFont badgeFont() {
    return Theme::font(TextStyle::caption2, QFont::DemiBold);
}
} // namespace

ProBadge::ProBadge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

QSize ProBadge::sizeHint() const {
    // Leaves 6 pixels on each side of the text and 2 above and below.
    const QFontMetrics metrics(badgeFont());
    return {metrics.horizontalAdvance(text()) + 12, metrics.height() + 4};
}

void ProBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor yellow = Theme::yellowColor(palette());
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(yellow, 0.2));
    // A radius of half the height turns the short sides into half circles.
    painter.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);
    painter.setPen(yellow);
    painter.setFont(badgeFont());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace vundel
