/*
 * Measures and paints a list row in two columns, and a small flag icon. The text's width is the
 * row's width less the right column and kSpacing; heightFor, textRect and paint each work it out
 * that way, so a change to one must be made in all three or the measured height stops matching the
 * drawing. Wrapping goes through layoutText both when measuring and when drawing. FlagIcon shares
 * none of this: it blends a circle and a symbol from a light level.
 */
#include "ui/ActivityRow.h"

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

ActivityEntry ActivityEntry::gift(const ConsoleTip& tip) {
    ActivityEntry entry;
    entry.author = tip.username;
    entry.text = tip.message;
    entry.amountMinor = tip.netMinor;
    entry.date = tip.confirmedAt;
    return entry;
}

QString ActivityRow::amountText(const ActivityEntry& entry) {
    // Tests whether an amount is present, not its value: an amount of 0 still gives a text with
    // its plus sign.
    if (entry.amountMinor)
        return QLatin1Char('+') + formatRWF(*entry.amountMinor);
    return {};
}

QString ActivityRow::timeText(const ActivityEntry& entry) {
    return shortTimeText(entry.date);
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

// The column fits the wider of time and amount. With a time of 40 and an amount of 70 pixels it is
// 70, which leaves 300 - 70 - 12 = 218 for the text of a row 300 wide.
int ActivityRow::rightColumnWidth(const ActivityEntry& entry) {
    int width = QFontMetrics(timeFont()).horizontalAdvance(timeText(entry));
    if (entry.amountMinor)
        width = std::max(width, QFontMetrics(amountFont()).horizontalAdvance(amountText(entry)));
    return width;
}

int ActivityRow::textHeight(const QString& text, int width) {
    const QFontMetrics fm(textFont());
    // Callers subtract the right column from the row, so a narrow row can arrive here as zero or
    // less.
    width = std::max(width, 1);
    // Most messages fit one line: no layout needed for them.
    if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= width)
        return fm.height();
    QTextLayout layout;
    return layoutText(layout, text, width);
}

int ActivityRow::layoutText(QTextLayout& layout, const QString& text, int width) {
    // Paragraphs break at the text's own line breaks; a word longer than the line breaks
    // inside it rather than running out of the row.
    QString shown = text;
    // QTextLayout does not break lines at a newline, but does at the separator character. One
    // character replaces one, so positions in the text stay the same.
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
        // Lines stand at least the font's own height apart; one made taller by a fallback font
        // gets its full height.
        y += std::max(line.height(), lineHeight);
    }
    layout.endLayout();
    // Rounded up, so that a height of 40.2 reserves 41 pixels and the last line is not cut.
    return int(std::ceil(y));
}

QRect ActivityRow::textRect(const QRect& rect, const ActivityEntry& entry) {
    if (!entry.hasText())
        return {};
    const int leftWidth = rect.width() - rightColumnWidth(entry) - kSpacing;
    const int top = rect.top() + QFontMetrics(authorFont()).height() + kLineSpacing;
    return QRect(rect.left(), top, std::max(leftWidth, 1), textHeight(*entry.text, leftWidth));
}

// The taller column decides. Author 20, text 36 and a gap of 4 make 60 on the left; time 16, gap 4
// and amount 16 make 36 on the right, so the row is 60.
int ActivityRow::heightFor(const ActivityEntry& entry, int width) {
    const int right = rightColumnWidth(entry);
    int left = QFontMetrics(authorFont()).height();
    if (entry.hasText())
        left += kLineSpacing + textHeight(*entry.text, width - right - kSpacing);
    int rightHeight = QFontMetrics(timeFont()).height();
    if (entry.amountMinor)
        rightHeight += kLineSpacing + QFontMetrics(amountFont()).height();
    return std::max(left, rightHeight);
}

void ActivityRow::paint(QPainter& painter, const QRect& rect, const ActivityEntry& entry,
                        bool blocked, const QPalette& palette, bool withText) {
    painter.save();
    const int right = rightColumnWidth(entry);
    const int leftWidth = rect.width() - right - kSpacing;
    const QColor primary = Theme::primaryColor(palette);
    const QColor secondary = Theme::secondaryColor(palette);

    // Author, and the tag when the sender is blocked.
    const QFontMetrics authorMetrics(authorFont());
    const int authorHeight = authorMetrics.height();
    painter.setFont(authorFont());
    painter.setPen(entry.announcement ? Theme::accentColor(palette) : primary);
    const QString author =
        authorMetrics.elidedText(entry.author, Qt::ElideRight, std::max(leftWidth, 0));
    const QRect authorRect(rect.left(), rect.top(), leftWidth, authorHeight);
    painter.drawText(authorRect, Qt::AlignLeft | Qt::AlignVCenter, author);
    if (blocked) {
        // Measured from the elided name, so the tag follows what is drawn.
        const int x = rect.left() + authorMetrics.horizontalAdvance(author) + 8;
        painter.setFont(tagFont());
        painter.setPen(secondary);
        painter.drawText(
            QRect(x, rect.top(), std::max(rect.left() + leftWidth - x, 0), authorHeight),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Blocked"));
    }
    if (entry.hasText() && withText) {
        painter.setPen(blocked ? secondary : primary);
        // The same top as textRect gives, so a selectable copy placed there covers the spot where
        // this text would be.
        const int top = rect.top() + authorHeight + kLineSpacing;
        QTextLayout layout;
        layoutText(layout, *entry.text, leftWidth);
        layout.draw(&painter, QPointF(rect.left(), top));
    }

    // Amount and time, right-aligned.
    const QRect column(rect.right() - right + 1, rect.top(), right, rect.height());
    // The time starts at the top unless an amount is drawn first and pushes it down.
    int y = column.top();
    if (entry.amountMinor) {
        painter.setFont(amountFont());
        painter.setPen(Theme::greenColor(palette));
        const int h = QFontMetrics(amountFont()).height();
        painter.drawText(QRect(column.left(), y, right, h), Qt::AlignRight | Qt::AlignVCenter,
                         amountText(entry));
        y += h + kLineSpacing;
    }
    painter.setFont(timeFont());
    painter.setPen(secondary);
    painter.drawText(QRect(column.left(), y, right, QFontMetrics(timeFont()).height()),
                     Qt::AlignRight | Qt::AlignVCenter, timeText(entry));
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

void FlagIcon::paint(QPainter& painter, const QRect& rect, qreal light, bool hovering,
                     const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The symbol does not blend: it switches from outline to filled halfway.
    const bool on = light >= 0.5;
    const QColor accent = Theme::accentColor(palette);
    const qreal rest = circleOpacity(false, hovering);
    // Blends from the resting opacity to the lit one: hovering at light 0.5 gives 0.08 + 0.07 *
    // 0.5 = 0.115. The clamp keeps a spring's overshoot from going past 0.15.
    const qreal opacity =
        rest + (circleOpacity(true, hovering) - rest) * std::clamp(light, 0.0, 1.0);
    if (opacity > 0) {
        // Without the pointer over it the lit circle grows from the middle.
        const qreal scale = hovering ? 1.0 : std::clamp(0.6 + 0.4 * light, 0.0, 1.1);
        const QRectF full = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
        // Without hover, light 0.5 scales the circle to 0.8; overshoot may take it to 1.1, a
        // little beyond `rect`.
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
