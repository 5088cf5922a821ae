#pragma once

// One line of the withdrawals list, drawn by the list's delegate.

#include "model/MoneyRecords.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QString>

class QPainter;
class QPalette;
class QRect;

namespace vundel {

class WithdrawalRow {
public:
    static constexpr int kHeight = 64;
    /// Where the divider under a line starts.
    static constexpr int kDividerIndent = 52;

    static QString symbol(WithdrawalStatus status);
    static QString word(WithdrawalStatus status);
    static Theme::Ink ink(WithdrawalStatus status);
    /// What was paid out when the service says, else what left the balance.
    static QString amountText(const Withdrawal& withdrawal);
    /// When it ended once it has; a pending one always by when it was asked for.
    static QString dateText(const Withdrawal& withdrawal);
    /// Still pending and not yet due.
    static bool isCancellable(const Withdrawal& withdrawal,
                              const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// The spoken form of the whole line.
    static QString accessibleText(const Withdrawal& withdrawal);

    static void paint(QPainter& painter, const QRect& rect, const QPalette& palette,
                      const Withdrawal& withdrawal, bool divider);
};

} // namespace vundel
