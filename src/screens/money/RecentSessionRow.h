#pragma once

// One line of a session list (home and history), drawn by the list's delegate: a round
// thumbnail, the title over the subtitle, the day, and where the caller allows it the
// go-live-again button.

#include "model/SessionRecords.h"
#include "model/VenueRecords.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;
class QPalette;

namespace vundel {

class RecentSessionRow {
public:
    static constexpr int kMinimumHeight = 64;
    static constexpr int kThumbnail = 40;
    static constexpr int kDividerIndent = 52;
    /// How far the hover highlight reaches past the row on either side.
    static constexpr int kHighlightOverhang = 8;

    /// The venue's name, else the session's title.
    static QString placeName(const Session& session, const std::optional<Venue>& venue);
    static QString titleText(const Session& session, const std::optional<Venue>& venue,
                             bool underVenue);
    static QString subtitle(const Session& session, const std::optional<Venue>& venue,
                            bool underVenue,
                            const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// The day of the session's sort date: its time today, "Yesterday", a weekday, a date.
    static QString dayText(const Session& session,
                           const QDateTime& now = QDateTime::currentDateTime());
    /// The poster when it is a web address, else the venue's photo, else nothing.
    static QUrl thumbnailUrl(const Session& session, const std::optional<Venue>& venue);
    /// The upper-case first letter shown until (or instead of) the picture.
    static QString initial(const Session& session, const std::optional<Venue>& venue);
    /// Going live again is offered for a session that is not running, where the caller allows.
    static bool offersReuse(const Session& session, bool reuseGiven);
    static QString reuseHelp(const Session& session, const std::optional<Venue>& venue);

    /// `rect` is the row's rectangle: its content spans it whole, and the hover highlight
    /// overhangs it by kHighlightOverhang on either side.
    static QRect highlightRect(const QRect& rect);
    static QRect reuseButtonRect(const QRect& rect);
    /// The hover highlight, over `highlight` (see highlightRect).
    static void paintHighlight(QPainter& painter, const QRect& highlight, const QPalette& palette);

    struct Look {
        bool offersReuse = false;
        bool canReuse = false;
        bool divider = false;
        QImage thumbnail;
    };
    static void paint(QPainter& painter, const QRect& rect, const QPalette& palette,
                      const Session& session, const std::optional<Venue>& venue, bool underVenue,
                      const Look& look);
};

} // namespace vundel
