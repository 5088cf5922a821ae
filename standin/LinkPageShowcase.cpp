/*
 * Fills the state with a demo link page: it overwrites settings of the page in place, appends five
 * links to those already stored and then has the state renumber them. Page members it does not
 * name, such as a cover, keep their values. Dates are reckoned from the current day, so the ended
 * link is over whenever the demo is set up.
 */
#include "LinkPageShowcase.h"

#include "StandinState.h"
#include "WireDate.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

namespace vundel::standin {

namespace {
// The given hour in UTC on the day that many days away; negative days lie in the past. On 30 June,
// -45 and 22 give 16 May at 22:00. The hour must be 0 to 23 for QTime to be valid.
QString daysFromNow(int days, int hour) {
    const QDateTime day(QDateTime::currentDateTimeUtc().date().addDays(days), QTime(hour, 0),
                        QTimeZone::utc());
    // Qt counts in milliseconds, WireDate in microseconds.
    return WireDate::format(day.toMSecsSinceEpoch() * 1000);
}
} // namespace

void LinkPageShowcase::apply(StandinState& state, bool pro) {
    QJsonObject& page = state.linkPage;
    page.insert("theme", "neon");
    page.insert("themes",
                QJsonArray{"classic", "ember", "ocean", "forest", "neon", "gold", "mono"});
    page.insert("networks", QJsonArray{"instagram", "tiktok", "youtube", "x", "facebook",
                                       "snapchat", "spotify", "audiomack", "soundcloud",
                                       "apple_music", "boomplay", "whatsapp", "email", "website"});
    page.insert(
        "socials",
        QJsonArray{
            QJsonObject{{"network", "instagram"}, {"url", "instagram.com/keza.sings"}},
            QJsonObject{{"network", "tiktok"}, {"url", "tiktok.com/@kezauwase"}},
            QJsonObject{{"network", "youtube"}, {"url", "youtube.com/@kezauwase"}},
            QJsonObject{{"network", "spotify"}, {"url", "open.spotify.com/artist/3kezaUwase"}},
            QJsonObject{{"network", "whatsapp"}, {"url", "+250 788 123 456"}},
            QJsonObject{{"network", "email"}, {"url", "bookings@keza.example"}}});
    page.insert("show_upcoming", true);
    page.insert("hide_branding", false);
    // Exactly one of the two flags is true, whichever way pro is set; the feature list stays the
    // same.
    page.insert("premium",
                QJsonObject{{"active", pro},
                            {"free_for_everyone", !pro},
                            {"features", QJsonArray{"embeds", "spotlight", "schedule", "thumbnails",
                                                    "themes", "hide_branding"}}});

    // Taken once, before the append, so all five links start with the same position.
    // renumberLinks() therefore has to come after they are in the list.
    const qint64 next = state.links.size();
    auto link = [&](const char* id, const char* kind, const char* title, const char* url,
                    bool enabled) {
        return QJsonObject{{"id", id},        {"kind", kind},       {"title", title},
                           {"url", url},      {"enabled", enabled}, {"spotlight", false},
                           {"position", next}};
    };
    QJsonObject jazz = link(soundcloudLink, "embed", "Live at the Jazz Junction",
                            "https://soundcloud.com/kezauwase/jazz-junction-live", true);
    // Written out by hand, since these links go straight into the state and do not pass through
    // linkFields(), which would derive it.
    jazz.insert("embed_url", "https://w.soundcloud.com/player/?url=https%3A%2F%2Fsoundcloud.com"
                             "%2Fkezauwase%2Fjazz-junction-live");
    QJsonObject booking = link(bookingLink, "link", "Book me for your event",
                               "https://forms.example.rw/keza-bookings", true);
    QJsonObject ended = link(endedLink, "link", "Valentine\u2019s night tickets",
                             "https://tickets.example.rw/keza-valentine", true);
    // Both ends lie in the past, so the link is over although it is enabled.
    ended.insert("starts_at", daysFromNow(-60, 8));
    ended.insert("ends_at", daysFromNow(-45, 22));
    // linkFields() accepts only "link" and "embed", so a "poll" has to be put into the state
    // directly.
    QJsonObject poll = link(futureKindLink, "poll", "Vote for my next single",
                            "https://vundel.example/polls/keza-next", true);
    QJsonObject oldEp = link(hiddenPlayerLink, "embed", "Old EP: First light",
                             "https://www.youtube.com/watch?v=dQw4w9WgXcQ", false);
    oldEp.insert("embed_url", "https://www.youtube.com/embed/dQw4w9WgXcQ");
    // Appends without looking for the ids, so call this once per state.
    state.links += {jazz, booking, ended, poll, oldEp};
    state.renumberLinks();
}

} // namespace vundel::standin
