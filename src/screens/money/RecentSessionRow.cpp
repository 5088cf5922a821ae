/*
 * Turns a session and its optional venue into the texts, picture address and rectangles of one
 * list row, and paints them. The functions are static and keep no state, so painting, hit testing,
 * tooltips and accessible text can share the same answers. paint() works from the right edge
 * inwards: the button first, then the day, and the title and subtitle get the width that is left.
 */
#include "screens/money/RecentSessionRow.h"

#include "model/SessionOrder.h"
#include "model/TextFormatting.h"
#include "ui/AvatarView.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace vundel {

namespace {
const QString kDot = QStringLiteral(" · ");
}

QString RecentSessionRow::placeName(const Session& session, const std::optional<Venue>& venue) {
    return venue ? venue->name : session.title;
}

// Under a venue heading the venue's name is already on screen, so the session's own title is shown
// there, as it is when there is no venue.
QString RecentSessionRow::titleText(const Session& session, const std::optional<Venue>& venue,
                                    bool underVenue) {
    return underVenue || !venue ? session.title : venue->name;
}

// Complements titleText(). A live session titled Late Set reads "Live now · Late Set" in a mixed
// list and just "Live now" under its venue's heading, where the title line already says Late Set.
QString RecentSessionRow::subtitle(const Session& session, const std::optional<Venue>& venue,
                                   bool underVenue, const QDateTime& now) {
    QString word;
    switch (session.state) {
    case SessionState::draft:
        word = QStringLiteral("Upcoming");
        break;
    case SessionState::live:
        word = QStringLiteral("Live now");
        break;
    case SessionState::paused:
        word = QStringLiteral("Paused");
        break;
    case SessionState::cancelled:
        word = QStringLiteral("Cancelled");
        break;
    case SessionState::ended:
    case SessionState::unknown:
        // Here the title line shows the venue, so the session's title goes below it. In the other
        // cases the title is already above, and the duration is shown instead.
        if (!underVenue && venue)
            return session.title;
        return formatDuration(session.startedAt, session.endedAt, now);
    }
    return underVenue ? word : word + kDot + session.title;
}

QString RecentSessionRow::dayText(const Session& session, const QDateTime& now) {
    return relativeDayText(sessionSortDate(session), now);
}

QUrl RecentSessionRow::thumbnailUrl(const Session& session, const std::optional<Venue>& venue) {
    if (session.posterUrl) {
        const QUrl poster = AvatarView::pictureSource(*session.posterUrl);
        // A poster that gives no usable picture address falls through to the venue's photo.
        if (!poster.isEmpty())
            return poster;
    }
    if (venue)
        if (const auto photo = venue->photoURL())
            return *photo;
    return {};
}

QString RecentSessionRow::initial(const Session& session, const std::optional<Venue>& venue) {
    return AvatarView::initialOf(placeName(session, venue));
}

bool RecentSessionRow::offersReuse(const Session& session, bool reuseGiven) {
    return reuseGiven && !isActive(session.state);
}

QString RecentSessionRow::reuseHelp(const Session& session, const std::optional<Venue>& venue) {
    return QStringLiteral("Go live again at ") + placeName(session, venue);
}

// Only the width grows: a row 300 wide gets a highlight 316 wide, starting 8 to its left.
QRect RecentSessionRow::highlightRect(const QRect& rect) {
    return rect.adjusted(-kHighlightOverhang, 0, kHighlightOverhang, 0);
}

QRect RecentSessionRow::reuseButtonRect(const QRect& rect) {
    return QRect(rect.right() - 39, rect.center().y() - 19, 40, 40);
}

void RecentSessionRow::paintHighlight(QPainter& painter, const QRect& highlight,
                                      const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(highlight), 8, 8);
    painter.fillPath(path, Theme::withOpacity(Theme::primaryColor(palette), 0.05));
    painter.restore();
}

void RecentSessionRow::paint(QPainter& painter, const QRect& rect, const QPalette& palette,
                             const Session& session, const std::optional<Venue>& venue,
                             bool underVenue, const Look& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect content = rect;

    // Thumbnail.
    const QRectF circle(content.left(), content.center().y() - kThumbnail / 2.0 + 0.5, kThumbnail,
                        kThumbnail);
    QPainterPath round;
    round.addEllipse(circle);
    if (!look.thumbnail.isNull()) {
        // The inner save keeps the circular clip to the picture; without the matching restore the
        // texts and the divider would be clipped away too.
        painter.save();
        painter.setClipPath(round);
        // The picture covers the circle and keeps its proportions. One of 160 by 80 is scaled to
        // 80 by 40, centred, and loses 20 on either side to the clip.
        const QSizeF size =
            QSizeF(look.thumbnail.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2,
                            circle.center().y() - size.height() / 2, size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, look.thumbnail);
        painter.restore();
    } else {
        painter.fillPath(round, Theme::placeholderFill(palette));
        painter.setFont(Theme::font(TextStyle::headline));
        painter.setPen(Theme::secondaryColor(palette));
        painter.drawText(circle, Qt::AlignCenter, initial(session, venue));
    }

    // The right edge still free for text. It moves left only when the button is drawn, so rows
    // without one use the full width.
    int right = content.right();
    if (look.offersReuse) {
        const QRect button = reuseButtonRect(rect);
        const int side = Theme::symbolSize(TextStyle::title3);
        const QColor accent = Theme::accentColor(palette);
        painter.save();
        // A button that is offered but cannot be used now stays visible, only fainter.
        painter.setOpacity(look.canReuse ? 1.0 : 0.35);
        Symbols::paint(painter,
                       QRectF(button.center().x() - side / 2.0 + 0.5,
                              button.center().y() - side / 2.0 + 0.5, side, side),
                       QStringLiteral("arrow.clockwise"), accent);
        painter.restore();
        right = button.left() - 10;
    }

    const QFont sub = Theme::font(TextStyle::subheadline);
    const QFontMetrics subMetrics(sub);
    const QString day = dayText(session);
    const int dayWidth = subMetrics.horizontalAdvance(day);
    painter.setFont(sub);
    painter.setPen(Theme::secondaryColor(palette));
    // The extra 1 makes the rectangle include the column at right itself.
    painter.drawText(QRect(right - dayWidth, content.top(), dayWidth + 1, content.height()),
                     Qt::AlignRight | Qt::AlignVCenter, day);

    // With the 40 wide thumbnail the text starts 52 from the row's left edge, the same as
    // kDividerIndent, so the divider lines up with it.
    const int textLeft = int(circle.right()) + 8 + 4;
    // In a row 300 wide with the button and a day text 50 wide, right is 250 and 250 - 50 - 8 - 52
    // leaves 140. A very narrow row would go negative, so the width stops at 0 for the eliding.
    const int textWidth = std::max(0, right - dayWidth - 8 - textLeft);
    const QFont titleFont = Theme::font(TextStyle::body, QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    // Title, a gap of 1 and subtitle are centred as one block.
    const int block = titleMetrics.height() + 1 + subMetrics.height();
    const int top = content.top() + (content.height() - block) / 2;
    painter.setFont(titleFont);
    painter.setPen(isActive(session.state) ? Theme::accentColor(palette)
                                           : Theme::primaryColor(palette));
    painter.drawText(
        QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(titleText(session, venue, underVenue), Qt::ElideRight, textWidth));
    painter.setFont(sub);
    painter.setPen(Theme::secondaryColor(palette));
    painter.drawText(
        QRect(textLeft, top + titleMetrics.height() + 1, textWidth, subMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        subMetrics.elidedText(subtitle(session, venue, underVenue), Qt::ElideRight, textWidth));

    if (look.divider) {
        // Smoothing would blur a one-pixel horizontal line over two lines of pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Theme::separatorColor(palette));
        painter.drawLine(content.left() + kDividerIndent, rect.bottom(), content.right(),
                         rect.bottom());
    }
    painter.restore();
}

} // namespace vundel
