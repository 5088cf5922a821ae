/*
 * Measures and paints one feed row, and paints a flag icon, from the arguments alone. A row has
 * the author over the optional text on the left, and the gift amount over the time in a right
 * column as wide as its wider line. heightFor, textRect and paint each derive that split from
 * rightColumnWidth and the font functions, so a change to spacing, fonts or line order in one has
 * to be made in the others.
 */
#include "screens/session/ActivityRow.h"

#include "model/TextFormatting.h"
#include "ui/SelectableText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

#include <cmath>

namespace vundel {

QString ActivityRow::amountText(const FeedItem& item) {
    if (const ConsoleTip* t = item.tip())
        return QLatin1Char('+') + formatRWF(t->netMinor);
    return {};
}

QString ActivityRow::timeText(const FeedItem& item) {
    return shortTimeText(item.date());
}

QFont ActivityRow::authorFont() {
    return Theme::font(TextStyle::headline);
}
QFont ActivityRow::tagFont() {
    return Theme::font(TextStyle::caption);
}
QFont ActivityRow::textFont() {
    return Theme::font(TextStyle::body);
}
QFont ActivityRow::amountFont() {
    return Theme::font(TextStyle::subheadline, QFont::DemiBold);
}
QFont ActivityRow::timeFont() {
    return Theme::font(TextStyle::subheadline);
}

// The text on the left wraps at what this column leaves, so a longer amount can make the whole row
// taller.
int ActivityRow::rightColumnWidth(const FeedItem& item) {
    int width = QFontMetrics(timeFont()).horizontalAdvance(timeText(item));
    if (item.isGift())
        width = std::max(width, QFontMetrics(amountFont()).horizontalAdvance(amountText(item)));
    return width;
}

int ActivityRow::textHeight(const QString& text, int width) {
    const QFontMetrics fm(textFont());
    width = std::max(width, 1);
    // Most messages fit one line: no layout needed for them.
    if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= width)
        return fm.height();
    QTextLayout layout;
    return layoutText(layout, text, width);
}

// Fills `layout` with lines stacked from y = 0 and returns their total height, rounded up.
// textHeight keeps only the height and paint draws the layout, so both break the text at the same
// places.
int ActivityRow::layoutText(QTextLayout& layout, const QString& text, int width) {
    // Paragraphs break at the text's own line breaks; a word longer than the line breaks
    // inside it rather than running out of the row.
    QString shown = text;
    // QTextLayout takes its text as one paragraph and does not break at a plain newline; the line
    // separator forces the break.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(textFont());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(SelectableText::kWrap);
    layout.setTextOption(option);
    const qreal lineHeight = QFontMetricsF(textFont()).height();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, y));
        // A fallback font can make a line taller than the body font, but no line counts as lower
        // than it: at a body height of 18, lines of 16 and 22 put the third at y = 40.
        y += std::max(line.height(), lineHeight);
    }
    layout.endLayout();
    return int(std::ceil(y));
}

// Where paint puts the text, or a null rectangle without one. The top has to match paint's own sum
// of author height and line spacing.
QRect ActivityRow::textRect(const QRect& rect, const FeedItem& item) {
    if (!item.hasText())
        return {};
    const int leftWidth = rect.width() - rightColumnWidth(item) - kSpacing;
    const int top = rect.top() + QFontMetrics(authorFont()).height() + kLineSpacing;
    return QRect(rect.left(), top, std::max(leftWidth, 1), textHeight(*item.text(), leftWidth));
}

// The taller column decides. If the author line is 20, the line spacing 2 and the text two lines
// of 18, the left side is 58; an amount and a time of 16 each make 34, so the row is 58 high.
int ActivityRow::heightFor(const FeedItem& item, int width) {
    const int right = rightColumnWidth(item);
    int left = QFontMetrics(authorFont()).height();
    if (item.hasText())
        left += kLineSpacing + textHeight(*item.text(), width - right - kSpacing);
    int rightHeight = QFontMetrics(timeFont()).height();
    if (item.isGift())
        rightHeight += kLineSpacing + QFontMetrics(amountFont()).height();
    return std::max(left, rightHeight);
}

// With `withText` false the text is left undrawn but nothing else moves, so its place is still the
// one textRect() gives.
void ActivityRow::paint(QPainter& painter, const QRect& rect, const FeedItem& item, bool blocked,
                        const QPalette& palette, bool withText) {
    painter.save();
    const int right = rightColumnWidth(item);
    const int leftWidth = rect.width() - right - kSpacing;
    const QColor primary = Theme::primaryColor(palette);
    const QColor secondary = Theme::secondaryColor(palette);

    // Author, and the tag when the sender is blocked.
    const QFontMetrics authorMetrics(authorFont());
    const int authorHeight = authorMetrics.height();
    painter.setFont(authorFont());
    painter.setPen(item.isAnnouncement() ? Theme::accentColor(palette) : primary);
    const QString author =
        authorMetrics.elidedText(item.author(), Qt::ElideRight, std::max(leftWidth, 0));
    const QRect authorRect(rect.left(), rect.top(), leftWidth, authorHeight);
    painter.drawText(authorRect, Qt::AlignLeft | Qt::AlignVCenter, author);
    if (blocked) {
        const int x = rect.left() + authorMetrics.horizontalAdvance(author) + 8;
        painter.setFont(tagFont());
        painter.setPen(secondary);
        // The tag gets what the shortened name leaves of the column. A name of 95 in a column of
        // 100 puts the tag at 103, past the end, and its width is then held at 0 instead of
        // turning negative.
        painter.drawText(
            QRect(x, rect.top(), std::max(rect.left() + leftWidth - x, 0), authorHeight),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Blocked"));
    }
    if (item.hasText() && withText) {
        painter.setPen(blocked ? secondary : primary);
        const int top = rect.top() + authorHeight + kLineSpacing;
        QTextLayout layout;
        layoutText(layout, *item.text(), leftWidth);
        layout.draw(&painter, QPointF(rect.left(), top));
    }

    // Amount and time, right-aligned.
    const QRect column(rect.right() - right + 1, rect.top(), right, rect.height());
    int y = column.top();
    if (item.isGift()) {
        painter.setFont(amountFont());
        painter.setPen(Theme::greenColor(palette));
        const int h = QFontMetrics(amountFont()).height();
        painter.drawText(QRect(column.left(), y, right, h), Qt::AlignRight | Qt::AlignVCenter,
                         amountText(item));
        y += h + kLineSpacing;
    }
    painter.setFont(timeFont());
    painter.setPen(secondary);
    painter.drawText(QRect(column.left(), y, right, QFontMetrics(timeFont()).height()),
                     Qt::AlignRight | Qt::AlignVCenter, timeText(item));
    painter.restore();
}

QString FlagIcon::symbolName(bool on) {
    return on ? QStringLiteral("flag.fill") : QStringLiteral("flag");
}

qreal FlagIcon::circleOpacity(bool on, bool hovering) {
    if (on)
        return 0.15;
    return hovering ? 0.08 : 0.0;
}

void FlagIcon::paint(QPainter& painter, const QRect& rect, bool on, bool hovering,
                     const QPalette& palette) {
    paint(painter, rect, on ? 1.0 : 0.0, hovering, palette);
}

// `light` runs from 0 for off to 1 for on. The symbol switches at 0.5, while the opacity follows
// the value: at 0.5 it is 0.075 without the pointer and 0.115 with it, which is 0.08 plus half of
// 0.07.
void FlagIcon::paint(QPainter& painter, const QRect& rect, qreal light, bool hovering,
                     const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = light >= 0.5;
    const QColor accent = Theme::accentColor(palette);
    const qreal rest = circleOpacity(false, hovering);
    const qreal opacity =
        rest + (circleOpacity(true, hovering) - rest) * std::clamp(light, 0.0, 1.0);
    if (opacity > 0) {
        // Without the pointer over it the lit circle grows from the middle.
        const qreal scale = hovering ? 1.0 : std::clamp(0.6 + 0.4 * light, 0.0, 1.1);
        // Half a pixel in on each side keeps the soft edge inside `rect` at scale 1. A light of
        // 1.25 gives the largest scale, 1.1, and a circle of 25.3 px in a 24 px rect, while the
        // opacity stays at its full value.
        const QRectF full = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const QSizeF size = full.size() * scale;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(accent, opacity));
        painter.drawEllipse(QRectF(full.center() - QPointF(size.width(), size.height()) / 2, size));
    }
    const int side = Theme::symbolSize(TextStyle::subheadline);
    const QRectF symbol(rect.center().x() - side / 2.0 + 0.5, rect.center().y() - side / 2.0 + 0.5,
                        side, side);
    Symbols::paint(painter, symbol, symbolName(on),
                   usesAccent(on, hovering) ? accent : Theme::secondaryColor(palette));
    painter.restore();
}

} // namespace vundel
