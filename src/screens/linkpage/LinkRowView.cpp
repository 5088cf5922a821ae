/*
 * Measures and paints the content of one link row, without keeping any state. contentHeight and
 * paint add up the same fonts and gaps, so a change to one must be made in the other or the text
 * no longer fits its row. Both ask statusText whether there is a third line. That depends on
 * `enabled` and `visibleNow` alone, so the passing of time can change the wording but not the
 * height.
 */
#include "screens/linkpage/LinkRowView.h"

#include "model/TextFormatting.h"
#include "screens/linkpage/LinkText.h"
#include "screens/linkpage/PictureCache.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace vundel {

// The order of the tests matters: a disabled link reads "Hidden" whatever its dates. `now` only
// picks between the last two texts, so a link that is not visible and has no start, or a past one,
// reads "Ended".
std::optional<QString> LinkRowView::statusText(const PerformerLink& link, const Date& now) {
    if (!link.enabled)
        return QStringLiteral("Hidden");
    if (link.visibleNow)
        return std::nullopt;
    if (link.startsAt && *link.startsAt > now)
        return QStringLiteral("Shows from ") + abbreviatedDateTimeText(*link.startsAt);
    return QStringLiteral("Ended");
}

bool LinkRowView::hasThumbnail(const PerformerLink& link) {
    return link.thumbnailUrl && LinkText::parsesAsAddress(*link.thumbnailUrl);
}

// With line heights of 17, 14 and 13, the text takes 17 + 2 + 14 = 33, so a thumbnail raises it to
// 36; a status line makes it 33 + 2 + 13 = 48, and the thumbnail no longer counts.
int LinkRowView::contentHeight(const PerformerLink& link) {
    const int title = QFontMetrics(Theme::font(TextStyle::body, QFont::Medium)).height();
    const int url = QFontMetrics(Theme::font(TextStyle::caption)).height();
    int text = title + 2 + url;
    if (statusText(link))
        text += 2 + QFontMetrics(Theme::font(TextStyle::caption2)).height();
    return qMax(text, hasThumbnail(link) ? kThumbnail : 0);
}

void LinkRowView::paint(QPainter& painter, const QRect& rect, const PerformerLink& link,
                        const QPalette& palette, const QImage& thumbnail) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the current opacity, so that a caller's own fading is kept.
    painter.setOpacity(painter.opacity() * (link.enabled ? 1.0 : kHiddenOpacity));
    const QColor primary = Theme::primaryColor(palette);
    const QColor secondary = Theme::secondaryColor(palette);

    int x = rect.left();
    if (hasThumbnail(link)) {
        const QRect frame(x, rect.center().y() - kThumbnail / 2 + 1, kThumbnail, kThumbnail);
        QPainterPath clip;
        clip.addRoundedRect(frame, 8, 8);
        // The inner save and restore confine the rounded clip to the thumbnail; without them the
        // texts below would be clipped away.
        painter.save();
        painter.setClipPath(clip);
        // Filled in device pixels, then drawn into the logical frame: at a ratio of 2 a 72 by 72
        // image lands in 36 by 36 and stays sharp.
        const QImage shown =
            PictureCache::filled(thumbnail, frame.size() * painter.device()->devicePixelRatioF());
        if (shown.isNull())
            painter.fillRect(frame, Theme::withOpacity(secondary, 0.2));
        else
            painter.drawImage(frame, shown);
        painter.restore();
        x += kThumbnail + kSpacing;
    }

    const QFont titleFont = Theme::font(TextStyle::body, QFont::Medium);
    const QFont urlFont = Theme::font(TextStyle::caption);
    const QFont statusFont = Theme::font(TextStyle::caption2);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics urlMetrics(urlFont);
    const QFontMetrics statusMetrics(statusFont);
    const std::optional<QString> status = statusText(link);
    int textHeight = titleMetrics.height() + 2 + urlMetrics.height();
    if (status)
        textHeight += 2 + statusMetrics.height();
    int y = rect.top() + (rect.height() - textHeight) / 2;
    const int width = rect.right() - x;

    // Title, then its marks 6 apart, all on one line.
    const int markSize = Theme::symbolSize(TextStyle::caption);
    // Room for the marks is taken off before the title is elided, so a long title cannot push them
    // out. With marks of 12, both need 36, and a width of 200 leaves 164 for the title.
    int marks = 0;
    if (showsSpotlightMark(link))
        marks += 6 + markSize;
    if (showsPlayerMark(link))
        marks += 6 + markSize;
    const QString title =
        titleMetrics.elidedText(link.title, Qt::ElideRight, qMax(0, width - marks));
    painter.setFont(titleFont);
    painter.setPen(primary);
    const QRect titleRect(x, y, titleMetrics.horizontalAdvance(title), titleMetrics.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    // Starts from the measured width of the elided title, so the marks follow a short title
    // directly instead of standing at the right edge.
    int mx = titleRect.right() + 1;
    const int my = titleRect.center().y() - markSize / 2;
    if (showsSpotlightMark(link)) {
        mx += 6;
        Symbols::paint(painter, QRectF(mx, my, markSize, markSize), QStringLiteral("star.fill"),
                       Theme::yellowColor(palette));
        mx += markSize;
    }
    if (showsPlayerMark(link)) {
        mx += 6;
        Symbols::paint(painter, QRectF(mx, my, markSize, markSize),
                       QStringLiteral("play.rectangle"), secondary);
    }
    y += titleMetrics.height() + 2;

    painter.setFont(urlFont);
    painter.setPen(secondary);
    painter.drawText(QRect(x, y, width, urlMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     urlMetrics.elidedText(link.url, Qt::ElideRight, width));
    y += urlMetrics.height() + 2;

    if (status) {
        painter.setFont(statusFont);
        painter.drawText(QRect(x, y, width, statusMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         statusMetrics.elidedText(*status, Qt::ElideRight, width));
    }
    painter.restore();
}

} // namespace vundel
