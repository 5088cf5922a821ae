#pragma once

// One link of the "My Links" list: thumbnail, title with its marks, address
// and why fans do not see it now. Drawn by the list's delegate.

#include "model/LinkPageRecords.h"

#include <QImage>
#include <QRect>

class QPainter;
class QPalette;

namespace vundel {

class LinkRowView {
public:
    static constexpr int kThumbnail = 36;
    static constexpr int kSpacing = 12;
    static constexpr qreal kHiddenOpacity = 0.55;

    /// "Hidden", nothing while fans see it, "Shows from …" before its window, else "Ended".
    /// The server's `visibleNow` decides; the window is never worked out here.
    static std::optional<QString> statusText(const PerformerLink& link,
                                             const Date& now = QDateTime::currentDateTimeUtc());
    /// Whether the row has a thumbnail frame at all: an address that parses.
    static bool hasThumbnail(const PerformerLink& link);
    static bool showsSpotlightMark(const PerformerLink& link) { return link.spotlight; }
    static bool showsPlayerMark(const PerformerLink& link) { return link.kind == LinkKind::embed; }

    /// The height the row's content needs.
    static int contentHeight(const PerformerLink& link);
    /// Draws the content into `rect`; `thumbnail` is the loaded picture or null.
    static void paint(QPainter& painter, const QRect& rect, const PerformerLink& link,
                      const QPalette& palette, const QImage& thumbnail);
};

} // namespace vundel
