#pragma once

// How one gift or message is drawn wherever gifts and messages are listed: the author and
// its text on the left, the amount and time on the right. Painted, not built from widgets,
// so a long list costs only its visible rows.

#include "model/Records.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;
class QTextLayout;

namespace vundel {

/// What one row shows.
struct ActivityEntry {
    QString author;
    /// Drawn when present and not empty, on as many lines as it needs.
    std::optional<QString> text;
    /// A gift's net amount; none for a message.
    std::optional<qint64> amountMinor;
    Date date;
    /// The performer's own announcement: the author in the accent colour.
    bool announcement = false;

    /// A gift as every list of gifts shows it.
    static ActivityEntry gift(const ConsoleTip& tip);
    bool hasText() const { return text && !text->isEmpty(); }
};

class ActivityRow {
public:
    static constexpr int kSpacing = 12;
    static constexpr int kLineSpacing = 4;

    /// "+" and the net amount for a gift; empty for a message.
    static QString amountText(const ActivityEntry& entry);
    /// The time of day alone, in the locale's short form.
    static QString timeText(const ActivityEntry& entry);

    static QFont authorFont();
    static QFont tagFont();
    static QFont textFont();
    static QFont amountFont();
    static QFont timeFont();

    /// The height the row needs at `width`; the text wraps to as many lines as it needs.
    static int heightFor(const ActivityEntry& entry, int width);
    /// `blocked`: the sender is blocked; the tag shows and the text is drawn dimmed.
    /// `withText` false leaves the text out, for a row whose text a selectable copy shows.
    static void paint(QPainter& painter, const QRect& rect, const ActivityEntry& entry,
                      bool blocked, const QPalette& palette, bool withText = true);
    /// Where the row drawn in `rect` has its text; null without text.
    static QRect textRect(const QRect& rect, const ActivityEntry& entry);

private:
    static int rightColumnWidth(const ActivityEntry& entry);
    static int textHeight(const QString& text, int width);
    /// Lays the text out at `width` as it is drawn; returns its height.
    static int layoutText(QTextLayout& layout, const QString& text, int width);
};

/// The small flag of a feed row: lit while its report sheet is open or it is pressed, a
/// faint circle while the pointer is over it.
class FlagIcon {
public:
    static constexpr int kSide = 28;
    static QString symbolName(bool on);
    /// The circle's opacity of the accent colour: 0.15 lit, 0.08 hovered, else 0.
    static qreal circleOpacity(bool on, bool hovering);
    static bool usesAccent(bool on, bool hovering) { return on || hovering; }
    static void paint(QPainter& painter, const QRect& rect, bool on, bool hovering,
                      const QPalette& palette);
    /// `light` is how far it is on its way to lit, 0 to 1 (a little past 1 as its spring
    /// overshoots): the circle grows and deepens with it.
    static void paint(QPainter& painter, const QRect& rect, qreal light, bool hovering,
                      const QPalette& palette);
};

} // namespace vundel
