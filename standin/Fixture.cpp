/*
 * Builds a complete StandinState in memory: a catalogue shared by both kinds of account, then
 * either a bare newcomer or a performer with venues, sessions, activity, money and a link page.
 * Nearly all dates are offsets from one Clock, so the data looks equally recent whenever it is
 * seeded. ActivityBuilder gathers each session's activity and counts the cursor along with it. The
 * order in seeded() matters: base address and catalogue come first because later steps read them,
 * and the fresh profile data is laid down before the performer's figures overwrite parts of it.
 */
#include "Fixture.h"

#include "ImageFactory.h"
#include "RandomText.h"
#include "WireDate.h"

#include <QDateTime>
#include <QTimeZone>

namespace vundel::standin {

namespace {

using W = WireDate;

// Seeding happens at one instant; every date is an offset from it.
struct Clock {
    // Read once per Clock, in microseconds, so two calls of ago() with the same arguments give the
    // same text. The sessions rely on that where updated_at has to equal started_at or paused_at.
    qint64 now = W::nowUsec();
    qint64 todayMidnight = 0;

    // Midnight is taken in UTC, or the hours given to onDay() would shift with the machine's time
    // zone. The factor 1000 turns Qt's milliseconds into the microseconds used everywhere else
    // here.
    Clock() {
        const QDate today = QDateTime::currentDateTimeUtc().date();
        todayMidnight = QDateTime(today, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
    }
    // Relative to now, keeping the given microseconds as the fraction.
    QString ago(qint64 usec, int micros) const {
        // The integer division drops the fraction of the second before the given one is added.
        // With now at 12:00:10.700000, ago(4 * W::minute, 920006) gives 11:56:10.920006. The
        // result can lie up to a second to either side of the exact offset, and micros has to stay
        // below 1,000,000 or it runs into the next second.
        return W::format((now - usec) / W::second * W::second + micros);
    }
    // Rounds as ago() does, but looks ahead. The open withdrawal passes the same micros to both,
    // so its request and its due date carry the same fraction.
    QString in(qint64 usec, int micros) const {
        return W::format((now + usec) / W::second * W::second + micros);
    }
    // A wall-clock moment (UTC) on a day relative to today.
    QString onDay(int day, int hour, int minute, int second, int micros) const {
        // onDay(-31, 19, 4, 38, 218455) is 19:04:38.218455 thirty-one days back; a positive day
        // lies ahead. The parts are simply summed, so an hour of 25 would land on the next day.
        return W::format(todayMidnight + day * W::day + hour * W::hour + minute * W::minute +
                         second * W::second + micros);
    }
};

// Carries just the two fields that ActivityBuilder copies from a sender.
QJsonObject fan(const char* id, const char* name) {
    return QJsonObject{{"id", id}, {"username", name}};
}

const QJsonObject aline = fan("acc_fan_aline", "aline.m");
const QJsonObject jeanPaul = fan("acc_fan_jeanpaul", "jean_paul");
const QJsonObject mugisha = fan("acc_fan_mugisha", "mugisha250");
const QJsonObject claudine = fan("acc_fan_claudine", "claudine.k");
const QJsonObject eric = fan("acc_fan_eric", "eric_beats");
// The two blocked fans take their ids from Fixture because the block list in seeded() uses the
// same constants. Their user names are written out again there, so a rename has to be made in both
// places.
const QJsonObject nightowl = fan(Fixture::foreverBlockedFan, "nightowl_250");
const QJsonObject loudguy = fan(Fixture::sessionBlockedFan, "loudguy");

// Collects one session's activity through chained calls. Entries are appended in call order and
// never sorted, so each list is oldest first only if its calls are written that way, as they are
// below. Times are taken as given, not compared with the session's start or end. Ids join the
// kind, the prefix and a running number, so the first tip of the live session is tip_live_1; two
// sessions must not share a prefix.
class ActivityBuilder {
public:
    ActivityBuilder(QString sessionId, QString prefix)
        : m_sessionId(std::move(sessionId)), m_prefix(std::move(prefix)) {}

    // A tip with a note is recorded twice, in the tip list and as a message flagged as a gift with
    // the same time, and so moves the cursor by two. Without a note there is no message key and
    // the cursor moves by one.
    ActivityBuilder& tip(const QJsonObject& from, qint64 amount, const QString& at,
                         const QString& message = {}) {
        // Ten per cent, the same rate as fee_rate_bps in the earnings, rounded down. A tip of 500
        // gives a fee of 50 and a net of 450. Net is the remainder, so the two add up to the
        // amount even where the division is not exact.
        const qint64 fee = amount * 1000 / 10000;
        QJsonObject tip{{"id", QStringLiteral("tip_%1_%2").arg(m_prefix).arg(++m_tips)},
                        {"session_id", m_sessionId},
                        {"sender_account_id", from.value("id")},
                        {"username", from.value("username")},
                        {"amount_minor", amount},
                        {"fee_minor", fee},
                        {"net_minor", amount - fee},
                        {"currency", "RWF"},
                        {"confirmed_at", at}};
        if (!message.isEmpty()) {
            tip.insert("message", message);
            addMessage(from, message, "message", true, at);
        }
        m_activity.tips.append(tip);
        ++m_activity.cursor;
        return *this;
    }
    ActivityBuilder& message(const QJsonObject& from, const QString& body, const QString& at) {
        addMessage(from, body, "message", false, at);
        return *this;
    }
    // Sent under the performer's own account, with the user name that seeded() gives it. It shares
    // the message list and the numbering with the fans' lines; the kind tells them apart.
    ActivityBuilder& announcement(const QString& body, const QString& at) {
        addMessage(QJsonObject{{"id", Fixture::accountId}, {"username", "keza.uwase"}}, body,
                   "announcement", false, at);
        return *this;
    }
    // The status, the time of the last change and the verified mark are taken as given; the mark
    // is not derived from the tips in this builder. Empty artist and note are left out of the
    // object, so readers have to expect missing keys.
    ActivityBuilder& request(const QJsonObject& from, const QString& title, const QString& artist,
                             const QString& status, const QString& at, const QString& changed,
                             bool verified, const QString& note = {}) {
        QJsonObject request{{"id", QStringLiteral("req_%1_%2").arg(m_prefix).arg(++m_requests)},
                            {"session_id", m_sessionId},
                            {"requester_account_id", from.value("id")},
                            {"username", from.value("username")},
                            {"title", title},
                            {"status", status},
                            {"verified_tipper", verified},
                            {"created_at", at},
                            {"updated_at", changed}};
        if (!artist.isEmpty())
            request.insert("artist", artist);
        if (!note.isEmpty())
            request.insert("note", note);
        // The last change of a playing request is taken as the moment it began to play. The one in
        // the live session therefore has been playing for six minutes at seeding; a request in
        // another status has no such key.
        if (status == QLatin1String("playing"))
            request.insert("playing_since", changed);
        m_activity.requests.append(request);
        ++m_activity.cursor;
        return *this;
    }
    // Replaces the tallies but adds their sum to the cursor, so call it once per session. With 12,
    // 5, 9 and 2 the total is 28 and the cursor moves by 28, one step for each reaction, though no
    // single reaction is stored.
    ActivityBuilder& reactions(qint64 heart, qint64 fire, qint64 clap, qint64 party) {
        m_activity.reactions = QJsonObject{{"total", heart + fire + clap + party},
                                           {"heart", heart},
                                           {"fire", fire},
                                           {"clap", clap},
                                           {"party", party}};
        m_activity.cursor += heart + fire + clap + party;
        return *this;
    }
    // Hands out a copy, which the callers below need: their builder is a temporary that is gone at
    // the end of the statement.
    StandinState::Activity build() const { return m_activity; }

private:
    // Chat, announcements and notes of tips all pass through here, so one counter numbers them. In
    // the live session the first tip's note is msg_live_1 and the chat line after it msg_live_2.
    void addMessage(const QJsonObject& from, const QString& body, const char* kind, bool gift,
                    const QString& at) {
        m_activity.messages.append(
            QJsonObject{{"id", QStringLiteral("msg_%1_%2").arg(m_prefix).arg(++m_messages)},
                        {"session_id", m_sessionId},
                        {"sender_account_id", from.value("id")},
                        {"username", from.value("username")},
                        {"body", body},
                        {"kind", kind},
                        {"gift", gift},
                        {"created_at", at}});
        ++m_activity.cursor;
    }

    QString m_sessionId;
    QString m_prefix;
    StandinState::Activity m_activity;
    // The counters are raised just before use, so ids start at 1.
    int m_tips = 0;
    int m_messages = 0;
    int m_requests = 0;
};

// venue may be null, and then there is no venue_id key. Schedule, start, pause, end, poster and
// tip settings are left to the caller, who inserts only those that fit the state. The strings are
// read as UTF-8, which the curly apostrophe in one of the titles needs.
QJsonObject session(const char* id, const char* venue, const char* title, const char* state,
                    const QString& created, const QString& updated) {
    QJsonObject s{{"id", id},
                  {"owner_account_id", Fixture::accountId},
                  {"performer_id", Fixture::performerId},
                  {"title", title},
                  {"state", state},
                  {"created_at", created},
                  {"updated_at", updated}};
    if (venue)
        s.insert("venue_id", venue);
    return s;
}

// The payout fee comes out of the requested amount: 20000 pays out 19750, so the amount has to be
// above 250. The due date is passed in, not worked out from the delay in the earnings. The caller
// adds completed_at and a reference or reason where the withdrawal is over.
QJsonObject withdrawal(const char* id, qint64 amount, const char* status, const QString& requested,
                       const QString& scheduled) {
    return QJsonObject{{"id", id},
                       {"amount_minor", amount},
                       {"currency", "RWF"},
                       {"payout_fee_minor", 250},
                       {"payout_amount_minor", amount - 250},
                       {"status", status},
                       {"payout_phone", "+250788123456"},
                       {"requested_at", requested},
                       {"scheduled_for", scheduled}};
}

// address and category may be null and are then left out of the object.
QJsonObject place(const char* id, const char* name, const char* area, const char* address,
                  const char* category, double lat, double lng) {
    QJsonObject p{{"place_id", id}, {"name", name}, {"location_label", area}};
    if (address)
        p.insert("address", address);
    if (category)
        p.insert("category", category);
    // A latitude of 0.0 means that the position is not known. Both keys are then missing, so a
    // reader finds the pair or neither.
    if (lat != 0.0) {
        p.insert("lat", lat);
        p.insert("lng", lng);
    }
    return p;
}

// The figures in this text appear again as numbers in giveFreshProfileData(): 10% is a
// fee_rate_bps of 1000, the smallest withdrawal is 1000, the payout fee 250 and the delay 3 days.
// Change them together. 1,000 RWF is 1000 in a _minor field because the amounts are counted in
// whole francs.
QString termsMarkdown() {
    return QStringLiteral(
        "# VUNDEL Business Terms\n\n"
        "Version 2025.2, in force from 1 February 2025.\n\n"
        "These terms apply to every business and performer that receives gifts from fans "
        "through VUNDEL.\n\n"
        "## 1. Your account\n\n"
        "- You keep your sign-in details to yourself.\n"
        "- The stage name, business code and pictures you publish must be yours to use.\n"
        "- One business profile per account.\n\n"
        "## 2. Gifts and fees\n\n"
        "- Fans pay gifts in Rwandan francs (RWF).\n"
        "- VUNDEL keeps a service fee of **10%** of every gift.\n"
        "- Recent gifts may be held for up to 72 hours before they can be withdrawn.\n\n"
        "## 3. Withdrawals\n\n"
        "1. Withdrawals go to the mobile-money number on your profile.\n"
        "2. The smallest withdrawal is 1,000 RWF; each payout costs 250 RWF.\n"
        "3. A withdrawal is paid within 3 days, or refused with a reason.\n\n"
        "## 4. Live sessions\n\n"
        "- Be respectful to your fans; block or report anyone who is not.\n"
        "- Song requests are wishes, not orders: you may reject any of them.\n\n"
        "## 5. Changes\n\n"
        "When these terms change you will be asked to accept the new version before going "
        "live again. Questions? Write to [support](https://vundel.rw/support).\n");
}

// Fills what does not depend on the account, so seeded() runs it before the newcomer and the
// performer part ways.
void seedCatalogue(StandinState& state) {
    // The order counts: seeded() takes entry 3, solo-performer, for the performer's profile. Add a
    // category at the end, or adjust that index.
    state.businessCategories = {
        QJsonObject{{"slug", "bar"}, {"label", "Bar"}, {"can_go_live", true}},
        QJsonObject{{"slug", "club"}, {"label", "Club or lounge"}, {"can_go_live", true}},
        QJsonObject{{"slug", "hotel"}, {"label", "Hotel"}, {"can_go_live", false}},
        QJsonObject{
            {"slug", "solo-performer"}, {"label", "Solo performer or DJ"}, {"can_go_live", true}},
    };
    state.terms = QJsonObject{
        {"version", Fixture::termsVersion},
        {"effective_date", "2025-02-01"},
        {"sha256", "9b1f4c2e7a6d3085e4c1b7a29f6e0d8c3a5b7e9f1d2c4a6b8e0f2a4c6e8b0d2f"},
        {"content_markdown", termsMarkdown()},
    };
    // plc_inzora and plc_sundowner are also venues of the performer, whose names, addresses and
    // coordinates are written out again in seeded() and should agree with these. Two entries have
    // no address, and the market stage has no category or position either, so each optional key of
    // place() is missing somewhere.
    state.places = {
        place("plc_inzora", "Inzora Rooftop Café", "Kiyovu, Kigali", "KN 27 St, Kigali", "cafe",
              -1.95302, 30.06051),
        place("plc_sundowner", "Sundowner Lounge", "Kimihurura, Kigali", "KG 7 Ave, Kigali", "bar",
              -1.95071, 30.08782),
        place("plc_mille_terrace", "Mille Collines Terrace", "Kiyovu, Kigali", "KN 6 Ave, Kigali",
              "hotel", -1.94861, 30.06098),
        place("plc_arena_fanzone", "Kigali Arena Fan Zone", "Remera, Kigali", "KG 17 Ave, Kigali",
              "event_venue", -1.95427, 30.11601),
        place("plc_lake_lounge", "Nyarutarama Lake Lounge", "Nyarutarama, Kigali", nullptr, "bar",
              -1.93512, 30.10257),
        place("plc_kimironko_stage", "Kimironko Market Stage", "Kimironko, Kigali", nullptr,
              nullptr, 0.0, 0.0),
        place("plc_neo_cafe", "Café Neo", "Kacyiru, Kigali", "KG 5 Ave, Kigali", "cafe", -1.94203,
              30.08917),
    };
}

} // namespace

// Gives a profile its first-day data: no money, an empty link page and a new QR address. It
// overwrites all three objects whole, so it has to run before single keys are changed, as seeded()
// does. state.baseUrl must be set by then because the QR address is built from it.
void Fixture::giveFreshProfileData(StandinState& state) {
    // The rates here describe the rules but do not drive the sums in this code: tip() and
    // withdrawal() hold the 10% and the 250 on their own, so a change has to be made there too.
    state.earnings = QJsonObject{{"currency", "RWF"},
                                 {"available_minor", 0},
                                 {"on_hold_minor", 0},
                                 {"pending_withdrawal_minor", 0},
                                 {"paid_out_minor", 0},
                                 {"lifetime_gross_minor", 0},
                                 {"lifetime_fee_minor", 0},
                                 {"lifetime_net_minor", 0},
                                 {"fee_rate_bps", 1000},
                                 {"withdrawal_delay_days", 3},
                                 {"withdrawal_minimum_minor", 1000},
                                 {"withdrawal_fee_minor", 250}};
    state.linkPage = QJsonObject{
        {"bio", ""},
        {"socials", QJsonArray{}},
        {"theme", "classic"},
        {"hide_branding", false},
        {"show_upcoming", true},
        {"premium", QJsonObject{{"active", false},
                                {"free_for_everyone", true},
                                {"features", QJsonArray{"embeds", "spotlight", "schedule",
                                                        "thumbnails", "themes", "hide_branding"}}}},
        {"themes", QJsonArray{"classic", "midnight", "sunset"}},
        {"networks", QJsonArray{"instagram", "tiktok", "youtube", "x", "facebook", "spotify",
                                "soundcloud", "whatsapp"}},
    };
    // The trailing slash is stripped because the added path starts with one; otherwise the address
    // would have two in a row.
    state.qr = QJsonObject{
        {"url", state.baseUrl.toString(QUrl::StripTrailingSlash) + "/t/" + RandomText::token(12)},
        {"created_at", WireDate::now()}};
}

StandinState Fixture::seeded(const QUrl& baseUrl, Kind kind) {
    StandinState state;
    state.baseUrl = baseUrl;
    seedCatalogue(state);
    // One Clock serves the whole seeding, so dates in different sections keep their distance. The
    // first tip of the live session, 38 minutes back, stays about four minutes after its start at
    // 42.
    const Clock c;

    // A newcomer stops here, with the catalogue, an account with the attendee role alone and an
    // e-mail address. Performer, earnings, link page and QR code stay as StandinState creates
    // them, so code that serves this account cannot count on keys such as available_minor.
    if (kind == Kind::newcomer) {
        state.account = QJsonObject{{"id", newcomerAccountId},
                                    {"external_subject", "usr_0d4b7e2a6c91"},
                                    {"username", "umuhire.events"},
                                    {"roles", QJsonArray{"attendee"}}};
        state.accountEmail = QStringLiteral("umuhire.events@example.com");
        return state;
    }

    state.account = QJsonObject{{"id", accountId},
                                {"external_subject", "usr_2b8e41d07c3f"},
                                {"username", "keza.uwase"},
                                {"roles", QJsonArray{"attendee", "performer"}}};
    state.accountEmail = QStringLiteral("keza.uwase@example.com");

    const QString avatar = state.storeMedia("avatars", "image/png",
                                            ImageFactory::artworkFor("avatar", QSize(256, 256)));
    // The category is the whole catalogue entry, not just its slug. The accepted and the current
    // version are the same constant, which is why acceptance_required is false. To seed a
    // performer who has to accept again, change the accepted version and the flag together.
    state.performer = QJsonObject{
        {"id", performerId},
        {"account_id", accountId},
        {"stage_name", "Keza Uwase"},
        {"full_name", "Keza Uwase Mugeni"},
        {"email", "keza.uwase@example.com"},
        {"phone", "+250788123456"},
        {"performance_type", "Singer and guitarist"},
        {"category", state.businessCategories[3]},
        {"bio", "Acoustic Afro-soul from Kigali. Requests welcome every weekend!"},
        {"status", "active"},
        {"registration_source", "mobile_app"},
        {"terms", QJsonObject{{"current_version", termsVersion},
                              {"accepted_version", termsVersion},
                              {"accepted_at", c.onDay(-40, 9, 12, 44, 318204)},
                              {"acceptance_required", false}}},
        {"avatar_url", avatar},
        {"code", businessCode},
        {"created_at", c.onDay(-212, 14, 3, 27, 905113)},
        {"updated_at", c.onDay(-3, 8, 41, 10, 77002)},
    };

    // Venues: two from the place search, one typed in by hand.
    state.venues = {
        QJsonObject{{"id", rooftopVenue},
                    {"owner_account_id", accountId},
                    {"name", "Inzora Rooftop Café"},
                    {"location_label", "Kiyovu, Kigali"},
                    {"address", "KN 27 St, Kigali"},
                    {"google_place_id", "plc_inzora"},
                    {"lat", -1.95302},
                    {"lng", 30.06051},
                    {"created_at", c.onDay(-190, 10, 15, 2, 441870)},
                    {"updated_at", c.onDay(-190, 10, 15, 2, 441870)}},
        QJsonObject{{"id", loungeVenue},
                    {"owner_account_id", accountId},
                    {"name", "Sundowner Lounge"},
                    {"location_label", "Kimihurura, Kigali"},
                    {"address", "KG 7 Ave, Kigali"},
                    {"google_place_id", "plc_sundowner"},
                    {"lat", -1.95071},
                    {"lng", 30.08782},
                    {"created_at", c.onDay(-120, 16, 40, 55, 12093)},
                    {"updated_at", c.onDay(-31, 11, 2, 9, 800450)}},
        QJsonObject{{"id", artsHubVenue},
                    {"owner_account_id", accountId},
                    {"name", "Nyamirambo Arts Hub"},
                    {"location_label", "Nyamirambo, Kigali"},
                    {"created_at", c.onDay(-64, 12, 0, 0, 0)},
                    {"updated_at", c.onDay(-64, 12, 0, 0, 0)}},
    };

    // Stores a portrait picture and returns its address. Every call stores another one, so the
    // poster list further down reuses the address kept in the session instead of calling this
    // again.
    const auto poster = [&](const char* name) {
        return state.storeMedia("posters", "image/png",
                                ImageFactory::artworkFor(name, QSize(360, 540)));
    };

    // Sessions, newest first.
    QJsonObject draft = session(draftSession, loungeVenue, "Friday Afro-Soul Night", "draft",
                                c.ago(26 * W::hour, 512377), c.ago(25 * W::hour, 90415));
    // This lies 42 to 66 hours ahead, depending on the time of day at seeding, so the draft never
    // starts out overdue.
    draft.insert("scheduled_start_at", c.onDay(2, 18, 0, 0, 0));
    draft.insert("tip_goal", 50);
    draft.insert("min_tip_minor", 500);

    // The barest session: no venue, schedule, goal or smallest tip. Both dates come from the same
    // arguments and are equal, as in a draft that was not edited after it was created.
    QJsonObject plainDraft = session(plainDraftSession, nullptr, "Open Mic Warm-up", "draft",
                                     c.ago(3 * W::hour, 221906), c.ago(3 * W::hour, 221906));

    // Going live was the last change, so updated_at equals started_at. It was due 45 minutes ago
    // and began three minutes late. Activity added for it below has to be less than 42 minutes old
    // to fall after the start.
    QJsonObject live = session(liveSession, rooftopVenue, "Sunday Acoustic Brunch", "live",
                               c.ago(3 * W::day, 704218), c.ago(42 * W::minute, 153702));
    live.insert("scheduled_start_at", c.ago(45 * W::minute, 0));
    live.insert("started_at", c.ago(42 * W::minute, 153702));
    live.insert("poster_url", poster("brunch"));
    live.insert("tip_goal", 40);
    live.insert("min_tip_minor", 200);

    // A session without a scheduled start or a poster. Its activity, 100 to 60 minutes old, falls
    // between the start 130 minutes ago and the pause 20 minutes ago; paused_at equals updated_at.
    QJsonObject paused = session(pausedSession, loungeVenue, "Rooftop Sunset Session", "paused",
                                 c.ago(5 * W::day, 330981), c.ago(20 * W::minute, 617445));
    paused.insert("started_at", c.ago(2 * W::hour + 10 * W::minute, 402118));
    paused.insert("paused_at", c.ago(20 * W::minute, 617445));

    // Ended sessions use onDay(), so their times of day stay fixed while the date moves with the
    // day of seeding. This one ran for a little over 3 hours and 10 minutes, and its end is also
    // its last change.
    QJsonObject ended = session(endedSession, loungeVenue, "New Year Countdown Live", "ended",
                                c.onDay(-45, 9, 30, 12, 640027), c.onDay(-31, 22, 14, 51, 907736));
    ended.insert("scheduled_start_at", c.onDay(-31, 19, 0, 0, 0));
    ended.insert("started_at", c.onDay(-31, 19, 4, 38, 218455));
    ended.insert("ended_at", c.onDay(-31, 22, 14, 51, 907736));
    ended.insert("poster_url", poster("newyear"));
    ended.insert("tip_goal", 30);
    ended.insert("min_tip_minor", 500);

    // Unlike the ended session above, this one has no goal and no smallest tip, so readers cannot
    // expect them on every ended session.
    QJsonObject feb =
        session(endedFebSession, rooftopVenue, "Valentine’s Acoustic Evening", "ended",
                c.onDay(-24, 13, 2, 5, 118320), c.onDay(-20, 20, 31, 7, 52649));
    feb.insert("scheduled_start_at", c.onDay(-20, 17, 30, 0, 0));
    feb.insert("started_at", c.onDay(-20, 17, 33, 12, 700021));
    feb.insert("ended_at", c.onDay(-20, 20, 31, 7, 52649));
    feb.insert("poster_url", poster("valentine"));

    // Written by an older part of the service: whole seconds throughout.
    QJsonObject jazz = session(endedJazzSession, artsHubVenue, "Jazz & Poetry Night", "ended",
                               c.onDay(-12, 10, 0, 0, 0), c.onDay(-10, 21, 45, 3, 0));
    jazz.insert("started_at", c.onDay(-10, 18, 2, 41, 0));
    jazz.insert("ended_at", c.onDay(-10, 21, 45, 3, 0));

    // Called off before it began, so there is a schedule but no started_at or ended_at. The only
    // trace of when it happened is updated_at, 14:02 on the day it was due at 17:00.
    QJsonObject cancelled =
        session(cancelledSession, artsHubVenue, "Rainy Tuesday Unplugged", "cancelled",
                c.onDay(-9, 15, 20, 8, 331207), c.onDay(-5, 14, 2, 19, 880114));
    cancelled.insert("scheduled_start_at", c.onDay(-5, 17, 0, 0, 0));

    // The objects are copied into the list, so a later insert into one of these locals would not
    // reach the state. A new session also has to be named here to be part of it.
    state.sessions = {plainDraft, live, paused, draft, cancelled, jazz, feb, ended};

    // The calls move the cursor by 39: four tips and two notes make 6, the chat line and the
    // announcement 2, the requests 3 and the reactions 28. The two drafts and the cancelled
    // session get no entry in activity.
    state.activity.insert(
        liveSession,
        ActivityBuilder(liveSession, "live")
            .tip(aline, 2000, c.ago(38 * W::minute, 410032), "Beautiful voice!")
            .message(jeanPaul, "Can you play Umutima next?", c.ago(35 * W::minute, 92211))
            .tip(mugisha, 1000, c.ago(31 * W::minute, 777310))
            .request(jeanPaul, "Umutima", "Keza Uwase", "playing", c.ago(34 * W::minute, 5120),
                     c.ago(6 * W::minute, 640951), true)
            .request(claudine, "Malaika", "Miriam Makeba", "queued", c.ago(22 * W::minute, 388005),
                     c.ago(22 * W::minute, 388005), false, "For my mum, it is her birthday")
            .request(eric, "Ndagukunda", "", "queued", c.ago(9 * W::minute, 114790),
                     c.ago(9 * W::minute, 114790), true)
            .tip(claudine, 5000, c.ago(21 * W::minute, 501118), "Happy birthday Mama!")
            .announcement("Short break after this song, stay with us!", c.ago(12 * W::minute, 3))
            .tip(eric, 500, c.ago(4 * W::minute, 920006))
            .reactions(12, 5, 9, 2)
            .build());
    state.activity.insert(
        pausedSession,
        ActivityBuilder(pausedSession, "sunset")
            .tip(aline, 3000, c.ago(100 * W::minute, 11890), "Karibu!")
            .message(mugisha, "The view and the music, perfect", c.ago(80 * W::minute, 600412))
            .tip(jeanPaul, 1500, c.ago(60 * W::minute, 270994))
            .reactions(7, 3, 4, 1)
            .build());
    // Holds the played, rejected and cancelled requests, where the live session has the playing
    // and queued ones. Both fans of the block list write in this session and in no other;
    // nightowl's line comes just under a minute before the block that follows from state.blocks.
    state.activity.insert(
        endedSession,
        ActivityBuilder(endedSession, "ny")
            .announcement("Welcome everyone! Countdown starts at 23:59.",
                          c.onDay(-31, 19, 6, 2, 11300))
            .tip(aline, 5000, c.onDay(-31, 19, 20, 17, 380112), "Happy new year Keza!")
            .tip(jeanPaul, 2000, c.onDay(-31, 19, 41, 2, 992001))
            .request(mugisha, "Umutima", "Keza Uwase", "played", c.onDay(-31, 19, 45, 10, 1200),
                     c.onDay(-31, 20, 2, 40, 551009), true)
            .tip(mugisha, 10000, c.onDay(-31, 20, 5, 33, 40077), "Best song of the year")
            .message(claudine, "Greetings from Huye!", c.onDay(-31, 20, 30, 0, 620800))
            .message(loudguy, "PLAY SOMETHING ELSE", c.onDay(-31, 20, 44, 9, 155300))
            .request(loudguy, "Anything loud", "", "rejected", c.onDay(-31, 20, 45, 1, 87001),
                     c.onDay(-31, 20, 47, 30, 311402), false)
            .tip(claudine, 1000, c.onDay(-31, 21, 1, 19, 700993))
            .request(eric, "Jerusalema", "Master KG", "played", c.onDay(-31, 21, 10, 44, 400210),
                     c.onDay(-31, 21, 40, 2, 8841), true)
            .tip(eric, 3000, c.onDay(-31, 21, 12, 5, 260118), "Jerusalema please!")
            .message(nightowl, "check my page for free followers", c.onDay(-31, 21, 30, 11, 990004))
            .tip(jeanPaul, 500, c.onDay(-31, 21, 55, 48, 310009))
            .request(aline, "Malaika", "Miriam Makeba", "cancelled", c.onDay(-31, 22, 0, 3, 40500),
                     c.onDay(-31, 22, 20, 0, 117), false)
            .tip(aline, 20000, c.onDay(-31, 21, 59, 58, 1), "3, 2, 1... HAPPY NEW YEAR!")
            .request(claudine, "Ndagukunda", "", "played", c.onDay(-31, 22, 1, 30, 222333),
                     c.onDay(-31, 22, 10, 2, 454565), true, "One more please")
            .tip(mugisha, 1500, c.onDay(-31, 22, 9, 1, 610022))
            .reactions(142, 88, 61, 23)
            .build());
    // There is no chat here, so the note on the first tip is the only entry in the message list.
    state.activity.insert(
        endedFebSession,
        ActivityBuilder(endedFebSession, "val")
            .tip(eric, 2000, c.onDay(-20, 17, 50, 3, 110292), "For my Valentine, Aline")
            .tip(aline, 5000, c.onDay(-20, 18, 12, 40, 302911))
            .request(aline, "Perfect", "Ed Sheeran", "played", c.onDay(-20, 18, 0, 1, 5002),
                     c.onDay(-20, 18, 20, 9, 600001), true)
            .tip(claudine, 1000, c.onDay(-20, 18, 40, 55, 71004))
            .request(jeanPaul, "Umutima", "Keza Uwase", "played", c.onDay(-20, 19, 1, 17, 90311),
                     c.onDay(-20, 19, 30, 0, 10), false)
            .tip(jeanPaul, 1000, c.onDay(-20, 19, 33, 8, 444901))
            .tip(mugisha, 3000, c.onDay(-20, 20, 2, 16, 8771))
            .reactions(96, 12, 40, 8)
            .build());
    // Without a call to reactions() the tallies stay as a new Activity has them, and the request
    // list stays empty. Three tips and one note move the cursor by four.
    state.activity.insert(endedJazzSession,
                          ActivityBuilder(endedJazzSession, "jazz")
                              .tip(claudine, 1000, c.onDay(-10, 18, 30, 0, 0))
                              .tip(eric, 2000, c.onDay(-10, 19, 45, 12, 0), "Poetry hits different")
                              .tip(mugisha, 500, c.onDay(-10, 21, 2, 3, 0))
                              .build());

    // Address and title are read back from the session objects so that they cannot differ, which
    // is why this comes after the poster_url inserts. These are the three sessions with a poster,
    // the latest created first; used_at is the day the session was created.
    state.posters = {
        QJsonObject{{"poster_url", live.value("poster_url")},
                    {"session_title", live.value("title")},
                    {"used_at", live.value("created_at")}},
        QJsonObject{{"poster_url", feb.value("poster_url")},
                    {"session_title", feb.value("title")},
                    {"used_at", feb.value("created_at")}},
        QJsonObject{{"poster_url", ended.value("poster_url")},
                    {"session_title", ended.value("title")},
                    {"used_at", ended.value("created_at")}},
    };

    // A block with the scope session names the session it holds for, while one with the scope
    // forever has no session_id key.
    state.blocks = {
        QJsonObject{{"account_id", foreverBlockedFan},
                    {"username", "nightowl_250"},
                    {"scope", "forever"},
                    {"created_at", c.onDay(-31, 21, 31, 2, 770118)}},
        QJsonObject{{"account_id", sessionBlockedFan},
                    {"username", "loudguy"},
                    {"scope", "session"},
                    {"session_id", endedSession},
                    {"created_at", c.onDay(-31, 20, 44, 40, 1009)}},
    };

    // Money: lifetime net 367,200 = available + on hold + pending + paid out.
    giveFreshProfileData(state);
    state.earnings.insert("available_minor", 184600);
    state.earnings.insert("on_hold_minor", 2600);
    // Pending is the sum of the two withdrawals below with the status requested, 20000 and 10000,
    // and paid out that of the two paid ones, 50000 and 100000. The rejected and the cancelled one
    // count in neither. Nothing computes this, so a changed withdrawal means changing these lines
    // too.
    state.earnings.insert("pending_withdrawal_minor", 30000);
    state.earnings.insert("paid_out_minor", 150000);
    // A tenth of 408000 is the fee of 40800, which leaves the net of 367200. These totals are set
    // directly and not summed from the seeded tips, which come to 71500 gross over five sessions.
    state.earnings.insert("lifetime_gross_minor", 408000);
    state.earnings.insert("lifetime_fee_minor", 40800);
    state.earnings.insert("lifetime_net_minor", 367200);
    // The fresh data has no such key, so a profile with nothing but giveFreshProfileData() behind
    // it lacks it.
    state.earnings.insert("payout_phone_masked", "+250 78• ••• 456");

    QJsonObject requested = withdrawal(requestedWithdrawal, 20000, "requested",
                                       c.ago(22 * W::hour, 640117), c.in(2 * W::day, 640117));
    QJsonObject rejected = withdrawal(rejectedWithdrawal, 30000, "rejected",
                                      c.onDay(-15, 7, 12, 9, 5021), c.onDay(-12, 7, 12, 9, 5021));
    // completed_at is set on every withdrawal here that is over, whatever the outcome; the open
    // ones lack it. This one was refused about two days before it was due.
    rejected.insert("completed_at", c.onDay(-14, 10, 0, 31, 228870));
    rejected.insert("rejection_reason",
                    "The mobile-money provider could not verify the payout number.");
    QJsonObject paidFeb = withdrawal("wd_paid_0209", 50000, "paid", c.onDay(-25, 9, 40, 0, 117402),
                                     c.onDay(-22, 9, 40, 0, 117402));
    // Completed on day -23 though due on day -22: a payout may come before scheduled_for, and the
    // older paid one does so too. Only paid withdrawals carry a payout_reference.
    paidFeb.insert("completed_at", c.onDay(-23, 14, 5, 51, 3318));
    paidFeb.insert("payout_reference", "MP250209.1405.C44120");
    QJsonObject paid = withdrawal(paidWithdrawal, 100000, "paid", c.onDay(-50, 8, 1, 12, 0),
                                  c.onDay(-47, 8, 1, 12, 0));
    paid.insert("completed_at", c.onDay(-48, 16, 22, 3, 0));
    paid.insert("payout_reference", "MP250117.1622.A81923");
    // One the performer took back before it was due: the money went back to the balance.
    QJsonObject takenBack =
        withdrawal("wd_cancelled_0228", 15000, "cancelled", c.onDay(-33, 18, 2, 44, 91020),
                   c.onDay(-30, 18, 2, 44, 91020));
    // About six minutes after the request and well before the due date. It is over, but has
    // neither a reference nor a reason.
    takenBack.insert("completed_at", c.onDay(-33, 18, 9, 5, 0));
    // Due yesterday and not paid yet: too late to take back.
    QJsonObject overdue = withdrawal("wd_requested_overdue", 10000, "requested",
                                     c.ago(4 * W::day, 80113), c.ago(1 * W::day, 80113));
    // requested and overdue share one status, so whether a withdrawal can still be taken back has
    // to be judged by scheduled_for.
    state.withdrawals = {requested, overdue, rejected, takenBack, paidFeb, paid};

    // Link page.
    state.linkPage.insert("bio", "Afro-soul singer and guitarist from Kigali. Catch me live "
                                 "every weekend!");
    // The theme and the networks below have to be among those listed in giveFreshProfileData().
    // The socials hold both forms of url, a bare handle and a full address.
    state.linkPage.insert("theme", "midnight");
    state.linkPage.insert(
        "socials",
        QJsonArray{QJsonObject{{"network", "instagram"}, {"url", "@keza.sings"}},
                   QJsonObject{{"network", "youtube"}, {"url", "https://youtube.com/@kezauwase"}},
                   QJsonObject{{"network", "tiktok"}, {"url", "@kezauwase"}}});
    state.linkPage.insert("cover_url",
                          state.storeMedia("covers", "image/png",
                                           ImageFactory::artworkFor("cover", QSize(900, 300))));
    // position repeats the place in this list, 0 to 4, and one link alone has the spotlight. Being
    // enabled is not the whole story: the third link is enabled, but its window opens on day 2 and
    // closes on day 9. The last one is switched off without a window.
    state.links = {
        QJsonObject{{"id", spotlightLink},
                    {"kind", "link"},
                    {"title", "Tickets: Friday Afro-Soul Night"},
                    {"url", "https://tickets.example.rw/keza-friday"},
                    {"position", 0},
                    {"enabled", true},
                    {"spotlight", true},
                    {"thumbnail_url",
                     state.storeMedia("thumbnails", "image/png",
                                      ImageFactory::artworkFor("tickets", QSize(128, 128)))}},
        QJsonObject{{"id", embedLink},
                    {"kind", "embed"},
                    {"title", "New single: Umutima"},
                    {"url", "https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC"},
                    {"embed_url", "https://open.spotify.com/embed/track/4uLU6hMCjMI75M1A2tKUQC"},
                    {"position", 1},
                    {"enabled", true},
                    {"spotlight", false}},
        QJsonObject{{"id", windowedLink},
                    {"kind", "link"},
                    {"title", "Easter concert pre-sale"},
                    {"url", "https://tickets.example.rw/keza-easter"},
                    {"position", 2},
                    {"enabled", true},
                    {"spotlight", false},
                    {"starts_at", c.onDay(2, 7, 0, 0, 0)},
                    {"ends_at", c.onDay(9, 21, 59, 59, 0)}},
        QJsonObject{{"id", plainLink},
                    {"kind", "link"},
                    {"title", "YouTube channel"},
                    {"url", "https://youtube.com/@kezauwase"},
                    {"position", 3},
                    {"enabled", true},
                    {"spotlight", false}},
        QJsonObject{{"id", hiddenLink},
                    {"kind", "link"},
                    {"title", "Merch store (coming soon)"},
                    {"url", "https://shop.example.rw/keza"},
                    {"position", 4},
                    {"enabled", false},
                    {"spotlight", false}},
    };
    // giveFreshProfileData() dated the code to the moment of seeding. This moves it back to twelve
    // days after the profile was created on day -212; the address stays as generated.
    state.qr.insert("created_at", c.onDay(-200, 11, 5, 40, 812200));
    return state;
}

} // namespace vundel::standin
