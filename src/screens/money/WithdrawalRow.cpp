/*
 * Turns one withdrawal into its symbol, word, colour, amount and date, and paints them as a line
 * of the list. paint() builds on the other functions: the status colour tints the circle, the
 * symbol and the status word, and the date is measured first so the amount gets the width that
 * remains. accessibleText() joins the same amount, word and date, so what is read out matches what
 * is drawn.
 */
#include "screens/money/WithdrawalRow.h"

#include "model/TextFormatting.h"
#include "ui/Symbols.h"
#include "ui/TabularFigures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace vundel {

QString WithdrawalRow::symbol(WithdrawalStatus status) {
    // No default label, so a compiler can warn when a status is added; until it gets a case, it
    // ends at the question mark.
    switch (status) {
    case WithdrawalStatus::requested:
        return QStringLiteral("clock");
    case WithdrawalStatus::paid:
        return QStringLiteral("checkmark");
    case WithdrawalStatus::rejected:
        return QStringLiteral("exclamationmark");
    case WithdrawalStatus::cancelled:
        return QStringLiteral("xmark");
    case WithdrawalStatus::unknown:
        break;
    }
    return QStringLiteral("questionmark");
}

QString WithdrawalRow::word(WithdrawalStatus status) {
    switch (status) {
    case WithdrawalStatus::requested:
        return QStringLiteral("Pending");
    case WithdrawalStatus::paid:
        return QStringLiteral("Completed");
    case WithdrawalStatus::rejected:
        return QStringLiteral("Not sent");
    case WithdrawalStatus::cancelled:
        return QStringLiteral("Cancelled");
    case WithdrawalStatus::unknown:
        break;
    }
    return QStringLiteral("—");
}

Theme::Ink WithdrawalRow::ink(WithdrawalStatus status) {
    switch (status) {
    case WithdrawalStatus::requested:
    case WithdrawalStatus::rejected:
        return Theme::Ink::accent;
    case WithdrawalStatus::paid:
        return Theme::Ink::green;
    case WithdrawalStatus::cancelled:
    case WithdrawalStatus::unknown:
        break;
    }
    return Theme::Ink::secondary;
}

QString WithdrawalRow::amountText(const Withdrawal& withdrawal) {
    return formatRWF(withdrawal.payoutAmountMinor.value_or(withdrawal.amountMinor));
}

QString WithdrawalRow::dateText(const Withdrawal& withdrawal) {
    // A finished withdrawal without an end date falls back to the day it was asked for.
    if (withdrawal.status != WithdrawalStatus::requested && withdrawal.completedAt)
        return dayText(*withdrawal.completedAt);
    return dayText(withdrawal.requestedAt);
}

bool WithdrawalRow::isCancellable(const Withdrawal& withdrawal, const QDateTime& now) {
    // The comparison is strict: one due at 10:00:00 can be cancelled at 09:59:59 but not at
    // 10:00:00.
    return withdrawal.status == WithdrawalStatus::requested && withdrawal.scheduledFor > now;
}

QString WithdrawalRow::accessibleText(const Withdrawal& withdrawal) {
    return amountText(withdrawal) + QStringLiteral(", ") + word(withdrawal.status) +
           QStringLiteral(", ") + dateText(withdrawal);
}

void WithdrawalRow::paint(QPainter& painter, const QRect& rect, const QPalette& palette,
                          const Withdrawal& withdrawal, bool divider) {
    // The painter is shared with the rest of the view, so pen, brush, font and hints are restored
    // at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = Theme::ink(ink(withdrawal.status), palette);

    const QRectF circle(rect.left(), rect.center().y() - 19.5, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(tint, 0.15));
    painter.drawEllipse(circle);
    const int side = Theme::symbolSize(TextStyle::body);
    Symbols::paint(
        painter,
        QRectF(circle.center().x() - side / 2.0, circle.center().y() - side / 2.0, side, side),
        symbol(withdrawal.status), tint);

    const QFont amountFont = Theme::font(TextStyle::body, QFont::DemiBold);
    const QFont wordFont = Theme::font(TextStyle::subheadline);
    const QFontMetrics amountMetrics(amountFont);
    const QFontMetrics wordMetrics(wordFont);

    const QString date = dateText(withdrawal);
    const int dateWidth = wordMetrics.horizontalAdvance(date);
    // One pixel wider than the measured text and flush right: in a row from 0 to 399 a date of 70
    // px gets 329 to 399.
    const QRect dateRect(rect.right() - dateWidth, rect.top(), dateWidth + 1, rect.height());
    painter.setFont(wordFont);
    painter.setPen(Theme::secondaryColor(palette));
    painter.drawText(dateRect, Qt::AlignRight | Qt::AlignVCenter, date);

    // 40 px of circle and a gap of 12 put the text at 52, which is kDividerIndent, so the divider
    // starts under the text.
    const int textLeft = int(circle.right()) + 12;
    // With the date at 329 the amount gets 329 - 8 - 52 = 269 px; in a narrow row the width stops
    // at 0 instead of going negative.
    const int textWidth = std::max(0, dateRect.left() - 8 - textLeft);
    const int block = amountMetrics.height() + 1 + wordMetrics.height();
    const int top = rect.top() + (rect.height() - block) / 2;
    painter.setFont(amountFont);
    painter.setPen(Theme::primaryColor(palette));
    // Digits of equal width, so the amounts of the list line up.
    TabularFigures::draw(painter, QRectF(textLeft, top, textWidth, amountMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         TabularFigures::elided(amountFont, amountText(withdrawal), textWidth));
    painter.setFont(wordFont);
    painter.setPen(tint);
    painter.drawText(
        QRect(textLeft, top + amountMetrics.height() + 1, textWidth, wordMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, word(withdrawal.status));

    if (divider) {
        // Without antialiasing the divider stays one sharp pixel high on the row's last pixel
        // line.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Theme::separatorColor(palette));
        painter.drawLine(rect.left() + kDividerIndent, rect.bottom(), rect.right(), rect.bottom());
    }
    painter.restore();
}

} // namespace vundel
