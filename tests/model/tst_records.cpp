// Every record: a realistic answer decodes, encodes and decodes again to an
// equal value; plus the presence and equality cases that screens rely on.

#include "model/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace vundel;

// Declared before the fixtures: moc cannot read past some raw string literals.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    // The slots share nothing but constant fixtures, and edits work on copies, so they do not
    // depend on the order in which they run.
    void everyRecordRoundTrips();
    void sessionAndConsoleCases();
    void moneyCases();
    void accountCases();
    void venueCases();
    void linkPageCases();
    void mapBodies();
};

namespace {

// Input that is not a JSON object gives an empty object here and no error.
QJsonObject object(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// Gives the member names alone, sorted, so expected lists must be alphabetical and say nothing
// about the order of writing.
QStringList keys(const QByteArray& json) {
    QStringList k = object(json).keys();
    k.sort();
    return k;
}

// Takes the fixture by value, so the constant stays as it is, and replaces each match, not just
// the first. A piece that is not found stops the whole run, since the test would otherwise go on
// with the unedited fixture and could pass for the wrong reason.
QByteArray edit(QByteArray json, const QByteArray& from, const QByteArray& to) {
    if (!json.contains(from))
        qFatal("fixture edit: %s not found", from.constData());
    return json.replace(from, to);
}

// The dates have six, three, one and no fraction digits, and paused_at is null while other
// optionals are filled. This fixture has a space after each colon, so edits must write "tip_goal":
// 50 with that space.
const QByteArray kSession = R"({
  "id": "ses_01HZX4", "owner_account_id": "acc_9f2", "performer_id": "prf_71c",
  "venue_id": "ven_kgl_01", "title": "Friday Afrobeats night", "state": "ended",
  "scheduled_start_at": "2025-03-07T19:00:00Z", "poster_url": "https://cdn.vundel.rw/p/ses_01HZX4.jpg",
  "started_at": "2025-03-07T19:04:12.482913Z", "ended_at": "2025-03-07T23:10:40.1Z",
  "paused_at": null, "created_at": "2025-03-01T10:00:00.000Z", "updated_at": "2025-03-07T23:10:40Z",
  "tip_goal": 50, "min_tip_minor": 500 })";

const QByteArray kRequest =
    R"({"id":"req_1","session_id":"ses_01HZX4","requester_account_id":"acc_f1",
  "username":"keza","title":"Calm Down","artist":"Rema","note":"for my sister!","status":"played",
  "playing_since":"2025-03-07T20:00:00Z","verified_tipper":true,
  "created_at":"2025-03-07T19:30:00Z","updated_at":"2025-03-07T20:03:00Z"})";

// The body holds a character outside the basic plane as raw UTF-8, which takes two units in a
// QString.
const QByteArray kMessage = R"({"id":"msg_1","session_id":"ses_01HZX4","sender_account_id":"acc_f2",
  "username":"mugisha","avatar_url":"https://cdn.vundel.rw/a/f2.jpg","body":"Murakoze cyane 🔥",
  "kind":"message","gift":false,"created_at":"2025-03-07T19:40:00.123456Z"})";

// The amounts fit together, 5000 less 500 is 4500, and kTotals repeats them for a count of one.
const QByteArray kTip = R"({"id":"tip_1","session_id":"ses_01HZX4","sender_account_id":"acc_f1",
  "username":"keza","amount_minor":5000,"fee_minor":500,"net_minor":4500,"currency":"RWF",
  "message":"Play Calm Down!","confirmed_at":"2025-03-07T19:31:02.55Z"})";

const QByteArray kTotals =
    R"({"count":1,"gross_minor":5000,"fee_minor":500,"net_minor":4500,"currency":"RWF"})";
const QByteArray kReactions = R"({"total":12,"heart":5,"fire":4,"clap":2,"party":1})";
// A block without a session_id, which venueCases uses to show that this member is optional.
const QByteArray kBlock = R"({"account_id":"acc_troll","username":"troll","scope":"forever",
  "created_at":"2025-02-01T12:00:00Z"})";

// Joins the single fixtures into one snapshot. The reactions and blocked parts each come after a
// comma and before another member, so a test can cut either one together with its leading comma
// and still have valid JSON.
QByteArray snapshot() {
    return "{\"session\":" + kSession + ",\"requests\":[" + kRequest + "],\"messages\":[" +
           kMessage + "],\"tips\":[" + kTip + "],\"totals\":" + kTotals +
           ",\"reactions\":" + kReactions + ",\"blocked\":[" + kBlock + "],\"cursor\":42}";
}

// The lifetime fee follows from the rate: 500000 × 1000 / 10000 is 50000, which leaves 450000 net.
// The masked phone holds bullets outside ASCII and is the last member, which matters when it is
// cut out.
const QByteArray kEarnings = R"({"currency":"RWF","available_minor":125000,"on_hold_minor":4500,
  "pending_withdrawal_minor":20000,"paid_out_minor":300000,"lifetime_gross_minor":500000,
  "lifetime_fee_minor":50000,"lifetime_net_minor":450000,"fee_rate_bps":1000,
  "withdrawal_delay_days":3,"withdrawal_minimum_minor":1000,"withdrawal_fee_minor":250,
  "payout_phone_masked":"+250 78• ••• 123"})";

// The payout is the amount less its fee, 20000 - 250 = 19750. The null reason stands for an
// optional that is sent but empty.
const QByteArray kWithdrawal = R"({"id":"wd_1","amount_minor":20000,"currency":"RWF",
  "payout_fee_minor":250,"payout_amount_minor":19750,"status":"paid","payout_phone":"+250788000123",
  "requested_at":"2025-03-02T09:00:00Z","scheduled_for":"2025-03-05T09:00:00Z",
  "completed_at":"2025-03-04T15:22:10.000001Z","payout_reference":"MTN-88231","rejection_reason":null})";

const QByteArray kCategory = R"({"slug":"bar","label":"Bar or lounge","can_go_live":true})";

// can_go_live occurs twice, inside the category and on the performer itself. An edit meant for one
// of them must include the text beside it.
const QByteArray kPerformer =
    R"({"id":"prf_71c","account_id":"acc_9f2","stage_name":"Inyange Lounge",
  "full_name":"Aline Uwase","email":"aline@inyange.rw","phone":"+250788000123",
  "performance_type":"DJ","category":{"slug":"bar","label":"Bar or lounge","can_go_live":true},
  "can_go_live":true,"bio":"Live music every weekend.","status":"active","registration_source":"app",
  "terms":{"current_version":"2025-02","accepted_version":"2025-02","accepted_at":"2025-02-10T08:00:00Z",
  "acceptance_required":false},"avatar_url":"https://cdn.vundel.rw/a/prf_71c.jpg","code":"K7Q2ZD",
  "created_at":"2024-11-01T08:00:00Z","updated_at":"2025-03-01T08:00:00.5Z"})";

const QByteArray kVenue =
    R"({"id":"ven_kgl_01","owner_account_id":"acc_9f2","name":"Inyange Lounge",
  "location_label":"Kiyovu, Kigali","address":"KN 3 Ave 12","google_place_id":"ChIJ1x-kgl",
  "lat":-1.9441,"lng":30.0619,"performances":12,"tips_count":340,"tips_gross_minor":1700000,
  "last_performed_at":"2025-03-07T23:10:40Z","created_at":"2024-11-02T08:00:00Z",
  "updated_at":"2025-03-07T23:10:40Z"})";

// This link has the optional thumbnail and dates, and the embed below has an embed_url in their
// place, so the two together cover both sets. In both, visible_now is last, so one edit can cut it
// from each.
const QByteArray kLink =
    R"({"id":"lnk_1","kind":"link","title":"New single","url":"https://music.example/x",
  "position":0,"enabled":true,"spotlight":true,"thumbnail_url":"https://cdn.vundel.rw/t/1.jpg",
  "starts_at":"2025-03-01T00:00:00Z","ends_at":"2025-04-01T00:00:00Z","visible_now":true})";
const QByteArray kEmbed = R"({"id":"lnk_2","kind":"embed","title":"Live at Kigali Arena",
  "url":"https://video.example/watch?v=1","position":1,"enabled":true,"spotlight":false,
  "embed_url":"https://video.example/embed/1","visible_now":true})";

// Both links are placed in the list in their position order. hide_branding occurs here as a member
// and again as a feature name, so an edit for it needs more text than the bare name.
QByteArray linkPage() {
    return R"({"bio":"Weekend sounds","socials":[{"network":"instagram","url":"@inyange"}],
  "theme":"midnight","cover_url":"https://cdn.vundel.rw/c/1.jpg","hide_branding":false,
  "show_upcoming":true,"links":[)" +
           kLink + "," + kEmbed + R"(],"premium":{"active":false,"free_for_everyone":true,
  "features":["hide_branding","spotlight"]},"themes":["classic","midnight","sunset"],
  "networks":["instagram","tiktok","youtube","x"]})";
}

// Decodes, then encodes and decodes twice more, and compares the second and third values. The
// first cannot be compared: a started_at of 19:04:12.482913Z has 482 ms in it, but none in the
// later two. The first is what callers get back, so they can check the values as they came in.
template <class T> T roundTrip(const QByteArray& json) {
    const T first = apiDecoder().decode<T>(json);
    const QByteArray encoded = apiEncoder().encode(first);
    const T second = apiDecoder().decode<T>(encoded);
    // Dates lose their fraction when written, so compare once more after a
    // second trip: the written form is stable.
    const T third = apiDecoder().decode<T>(apiEncoder().encode(second));
    // The test macros leave with a plain return, which a function returning T does not allow, so
    // an unstable trip stops the run here. Only the start of the JSON is printed to name the
    // record.
    if (!(second == third))
        qFatal("round trip unstable for %s", json.left(60).constData());
    return first;
}

} // namespace

void TestRecords::everyRecordRoundTrips() {
    const Session s = roundTrip<Session>(kSession);
    QCOMPARE(s.state, SessionState::ended);
    QCOMPARE(s.tipGoal, 50);
    QVERIFY(!s.pausedAt);
    // The value comes from the first decode, before writing drops the fraction. Six digits,
    // 482913, are cut to 482 ms.
    QCOMPARE(s.startedAt->time().msec(), 482);

    // One decode covers the session, the four lists, totals and reactions at once, so the checks
    // below take one value from several of the nested records.
    const Snapshot snap = roundTrip<Snapshot>(snapshot());
    QCOMPARE(snap.cursor, 42);
    QCOMPARE(snap.tips.front().netMinor, 4500);
    QCOMPARE(snap.messages.front().body, QString::fromUtf8("Murakoze cyane 🔥"));
    QCOMPARE(snap.reactions->fire, 4);
    QCOMPARE(snap.blocked.front().scope, BlockScope::forever);

    // Where the result is not used, the call itself is the test: a failed decode throws out of the
    // slot, and an unstable trip ends the run.
    roundTrip<SongRequest>(kRequest);
    roundTrip<Message>(kMessage);
    roundTrip<ConsoleTip>(kTip);
    roundTrip<QList<ConsoleTip>>("[" + kTip + "]");
    roundTrip<SupportLink>(
        R"({"url":"https://vundel.rw/support?t=abc","expires_at":"2025-03-01T10:00:00Z"})");
    roundTrip<PerformerQr>(
        R"({"url":"https://vundel.rw/b/K7Q2ZD","created_at":"2025-01-01T10:00:00Z"})");

    const Earnings e = roundTrip<Earnings>(kEarnings);
    QCOMPARE(e.payoutPhoneMasked, QString::fromUtf8("+250 78• ••• 123"));
    const Withdrawal w = roundTrip<Withdrawal>(kWithdrawal);
    QCOMPARE(w.status, WithdrawalStatus::paid);
    // The fixture sends null for this reason, which reads as absent.
    QVERIFY(!w.rejectionReason);

    roundTrip<Account>(
        R"({"id":"acc_9f2","external_subject":"auth|u1","username":"aline","roles":["attendee","performer"]})");
    roundTrip<AuthUser>(R"({"id":"u1","full_name":"Aline Uwase","email":"aline@inyange.rw"})");
    roundTrip<QList<BusinessCategory>>("[" + kCategory + "]");
    const Performer p = roundTrip<Performer>(kPerformer);
    QCOMPARE(p.category->slug, "bar");
    QCOMPARE(p.terms.acceptedVersion, "2025-02");
    // In this raw string the \n pairs are JSON escapes that the decoder turns into line breaks.
    // The real line break lies between two members, where JSON allows space.
    roundTrip<PerformerTerms>(R"({"version":"2025-02","effective_date":"1 February 2025",
          "sha256":"9f86d081884c7d65","content_markdown":"# Terms\n\n- one\n- two"})");
    roundTrip<AvatarResult>(R"({"avatar_url":"https://cdn.vundel.rw/a/x.jpg"})");
    roundTrip<DeletedAccount>(R"({"export_email":"aline@inyange.rw"})");

    const Venue v = roundTrip<Venue>(kVenue);
    QCOMPARE(v.lat, -1.9441);
    roundTrip<QList<VenuePerformance>>(
        R"([{"session_id":"ses_01HZX4","title":"Friday Afrobeats night",
          "state":"ended","started_at":"2025-03-07T19:04:12Z","ended_at":"2025-03-07T23:10:40Z",
          "tips_count":40,"tips_gross_minor":200000,"requests_count":9}])");
    roundTrip<QList<PastPoster>>(R"([{"poster_url":"https://cdn.vundel.rw/p/1.jpg",
          "session_title":"Friday Afrobeats night","used_at":"2025-03-07T19:00:00Z"}])");
    roundTrip<QList<Block>>("[" + kBlock + "]");
    roundTrip<QList<PlaceSuggestion>>(R"([{"place_id":"ChIJ1x-kgl","name":"Inyange Lounge",
          "location_label":"Kiyovu, Kigali","address":"KN 3 Ave 12","category":"bar","lat":-1.9441,"lng":30.0619}])");

    const LinkPage page = roundTrip<LinkPage>(linkPage());
    QCOMPARE(page.links.size(), 2);
    // Order is kept, so the embed is still the second link.
    QCOMPARE(page.links[1].kind, LinkKind::embed);
    QCOMPARE(page.premium.features.size(), 2);
    roundTrip<PerformerLink>(kLink);
    // Only the start date is given, so the missing end date has to survive the trip as absent.
    roundTrip<LinkInput>(R"({"kind":"embed","title":"t","url":"u","enabled":false,"spotlight":true,
          "starts_at":"2025-03-01T00:00:00Z"})");
    roundTrip<ImageURLResult>(R"({"url":"https://cdn.vundel.rw/c/2.jpg"})");
}

void TestRecords::sessionAndConsoleCases() {
    // reactions optional, blocked required
    QByteArray noReactions = edit(snapshot(), ",\"reactions\":" + kReactions, "");
    // A snapshot without reactions is complete, and the field is then empty, not a set of zeros.
    QVERIFY(!apiDecoder().decode<Snapshot>(noReactions).reactions);
    // The list of blocks must be there. Leaving it out is not read as an empty list.
    QVERIFY(
        !apiDecoder().tryDecode<Snapshot>(edit(snapshot(), ",\"blocked\":[" + kBlock + "]", "")));

    // null goal, no smallest gift: neither after a round trip
    const Session s = apiDecoder().decode<Session>(
        edit(edit(kSession, R"("tip_goal": 50)", R"("tip_goal": null)"),
             R"(, "min_tip_minor": 500)", ""));
    // The goal was sent as null and the smallest gift was not sent at all. Both end up as the same
    // empty optional.
    QVERIFY(!s.tipGoal && !s.minTipMinor);
    const QJsonObject back = object(apiEncoder().encode(s));
    QVERIFY(!back.contains("tip_goal") && !back.contains("min_tip_minor"));

    // A new-session body without the optional parts
    QCOMPARE(keys(apiEncoder().encode(NewSession{.title = "Jam", .announceToFans = false})),
             (QStringList{"announce_to_fans", "title"}));
    // The values are given by position, so they follow the order in which the members are
    // declared: title, venue, start, announcement, smallest gift.
    NewSession full{"Jam", "ven_1", QDateTime(QDate(2025, 3, 8), QTime(19, 0), Qt::UTC), true,
                    1000};
    // The whole text is compared, which also fixes the order of the members, their names and the
    // absence of spaces.
    QCOMPARE(
        apiEncoder().encode(full),
        QByteArray(
            R"({"title":"Jam","venue_id":"ven_1","scheduled_start_at":"2025-03-08T19:00:00Z","announce_to_fans":true,"min_tip_minor":1000})"));

    // An unknown request status stays in its list.
    const QByteArray skipped = edit(kRequest, R"("status":"played")", R"("status":"skipped")");
    const auto list = apiDecoder().decode<QList<SongRequest>>("[" + kRequest + "," + skipped + "]");
    QCOMPARE(list.size(), 2);
    // A status without a match becomes unknown for that one request, and the request beside it is
    // not affected.
    QCOMPARE(list[1].status, RequestStatus::unknown);

    // A gift needs its net amount, and so does the snapshot that holds it.
    QVERIFY(!apiDecoder()
                 .decode<ConsoleTip>(edit(kTip, R"("session_id":"ses_01HZX4",)", ""))
                 .sessionId);
    // edit removes each match, so the amount goes from the tip and from the totals alike. A
    // failure that deep rejects the snapshot as a whole.
    QVERIFY(!apiDecoder().tryDecode<Snapshot>(edit(snapshot(), R"("net_minor":4500,)", "")));

    // A session read back from the cache has whole seconds only.
    const Session fresh = apiDecoder().decode<Session>(kSession);
    // Encoding and decoding again stands in for the cache here.
    const Session cached = apiDecoder().decode<Session>(apiEncoder().encode(fresh));
    // The start had 482 ms and the end 100 ms, and both are lost in writing. Code that compares a
    // cached session with a fresh one must expect a difference even when nothing else changed.
    QVERIFY(!(fresh == cached));
    QCOMPARE(cached.startedAt->time().msec(), 0);
    // The identity of a session is its id alone, so it is the same for the fresh and the cached
    // value, which do not compare equal.
    QCOMPARE(identity(fresh), "ses_01HZX4");
}

void TestRecords::moneyCases() {
    // Takes three optional members out. The masked phone is last in the object, so its edit begins
    // at the comma before it; otherwise a trailing comma would make the JSON invalid. The line
    // break and indent in the search text must match the fixture exactly.
    const QByteArray lean = edit(
        edit(edit(kEarnings, R"("on_hold_minor":4500,)", ""), R"("withdrawal_fee_minor":250,)", ""),
        R"(,
  "payout_phone_masked":"+250 78• ••• 123")",
        "");
    const Earnings e = apiDecoder().decode<Earnings>(lean);
    QVERIFY(!e.onHoldMinor && !e.withdrawalFeeMinor && !e.payoutPhoneMasked);
    // The fee rate has no such freedom: without it the whole record is refused.
    QVERIFY(!apiDecoder().tryDecode<Earnings>(edit(kEarnings, R"("fee_rate_bps":1000,)", "")));

    Earnings other = apiDecoder().decode<Earnings>(kEarnings);
    Earnings changed = other;
    // One optional text is the only difference, which shows that the comparison includes it.
    changed.payoutPhoneMasked = "+250 72• ••• 999";
    QVERIFY(other != changed);

    const auto wds = apiDecoder().decode<QList<Withdrawal>>(
        "[" + edit(kWithdrawal, R"("status":"paid")", R"("status":"processing")") + "]");
    // An unknown status does not cost the list its entry.
    QCOMPARE(wds.front().status, WithdrawalStatus::unknown);

    QCOMPARE(apiEncoder().encode(WithdrawalRequest{5000, "RWF"}),
             QByteArray(R"({"amount_minor":5000,"currency":"RWF"})"));
}

void TestRecords::accountCases() {
    const QByteArray account = R"({"id":"a","external_subject":"s","username":"u","roles":[]})";
    // No roles at all is a valid answer, as long as the list itself is there. The check below
    // shows that a missing list is not.
    QVERIFY(apiDecoder().decode<Account>(account).roles.isEmpty());
    QVERIFY(
        !apiDecoder().tryDecode<Account>(R"({"id":"a","external_subject":"s","username":"u"})"));

    QByteArray lean = kPerformer;
    // One cut takes out three members, from the category to the bio. It runs over a line break of
    // the fixture, so the indent of its second line has to stay the same in both places.
    lean = edit(lean, R"("category":{"slug":"bar","label":"Bar or lounge","can_go_live":true},
  "can_go_live":true,"bio":"Live music every weekend.",)",
                "");
    lean = edit(lean, R"("avatar_url":"https://cdn.vundel.rw/a/prf_71c.jpg",)", "");
    const Performer p = apiDecoder().decode<Performer>(lean);
    QVERIFY(!p.category && !p.canGoLive && !p.bio && !p.avatarUrl);
    // What was absent must also be absent in the written form, and not turn up as null or as a
    // default.
    const QJsonObject back = object(apiEncoder().encode(p));
    for (const char* key : {"category", "can_go_live", "bio", "avatar_url"})
        QVERIFY2(!back.contains(key), key);

    // The member is the last one in terms, so the comma before it goes too. Its loss in the nested
    // record fails the performer around it.
    QVERIFY(!apiDecoder().tryDecode<Performer>(edit(kPerformer, R"(,
  "acceptance_required":false)",
                                                    "")));
    // The search text runs on into "bio", so it hits the performer's own flag and not the one in
    // the category. Null reads as no answer here, which is different from false.
    QVERIFY(!apiDecoder()
                 .decode<Performer>(
                     edit(kPerformer, R"("can_go_live":true,"bio")", R"("can_go_live":null,"bio")"))
                 .canGoLive.has_value());

    // Performers differing only in updatedAt differ; two unknown statuses are equal.
    const Performer base = apiDecoder().decode<Performer>(kPerformer);
    // A single second on the last date is enough to make two performers differ.
    Performer later = base;
    later.updatedAt = later.updatedAt.addSecs(1);
    QVERIFY(base != later);
    const Performer archived =
        apiDecoder().decode<Performer>(edit(kPerformer, R"("active")", R"("archived")"));
    const Performer frozen =
        apiDecoder().decode<Performer>(edit(kPerformer, R"("active")", R"("frozen")"));
    // Neither text is known, and neither is kept. Both become unknown, so nothing is left to tell
    // the two performers apart.
    QVERIFY(archived == frozen);
    QCOMPARE(archived.status, PerformerStatus::unknown);

    // The second member is empty and therefore not sent, so the body names only what is to change.
    QCOMPARE(apiEncoder().encode(PerformerUpdate{"Inyange", std::nullopt}),
             QByteArray(R"({"stage_name":"Inyange"})"));
    RegistrationInput reg{"Aline", "a@x.rw",     "+250788", "Inyange",
                          "bar",   std::nullopt, "2025-02", true};
    // Eight values go in and seven names come out, because the sixth is empty. A flag or text that
    // is set is always written.
    QCOMPARE(keys(apiEncoder().encode(reg)),
             (QStringList{"accept_terms", "category", "email", "full_name", "phone", "stage_name",
                          "terms_version"}));

    // A missing member and a null one must read the same.
    for (const QByteArray& json : {QByteArray("{}"), QByteArray(R"({"export_email":null})")})
        QVERIFY(!apiDecoder().decode<DeletedAccount>(json).exportEmail);
    QVERIFY(!apiDecoder().decode<AvatarResult>(R"({"avatar_url":null})").avatarUrl);

    // A set finds a value by its hash and then by equality. The first check needs both to agree
    // for a value built separately, and the second shows that the flag takes part in the
    // comparison.
    QSet<BusinessCategory> categories{apiDecoder().decode<BusinessCategory>(kCategory)};
    QVERIFY(categories.contains(BusinessCategory{"bar", "Bar or lounge", true}));
    QVERIFY(!categories.contains(BusinessCategory{"bar", "Bar or lounge", false}));
}

void TestRecords::venueCases() {
    const QByteArray lean = R"({"id":"v","owner_account_id":"o","name":"n","location_label":"l",
          "performances":0,"tips_count":0,"tips_gross_minor":0,"created_at":"2025-01-01T00:00:00Z",
          "updated_at":"2025-01-01T00:00:00Z"})";
    const Venue v = apiDecoder().decode<Venue>(lean);
    QVERIFY(!v.address && !v.googlePlaceId && !v.lat && !v.lng && !v.lastPerformedAt);
    // Nine members came in and nine go out, so none of the five empty optionals is written.
    QCOMPARE(object(apiEncoder().encode(v)).size(), 9);
    // Without a place identifier there is nothing to build an address from, so the result is empty
    // and not a half-made URL.
    QVERIFY(!v.photoURL(QUrl("https://api.vundel.rw")));

    // A count takes whole numbers only. 2.5 is refused, not cut to 2.
    QVERIFY(!apiDecoder().tryDecode<Venue>(
        edit(kVenue, R"("performances":12)", R"("performances":2.5)")));
    // A coordinate must be a JSON number. The same digits as text are not converted.
    QVERIFY(!apiDecoder().tryDecode<Venue>(edit(kVenue, R"("lat":-1.9441)", R"("lat":"-1.9441")")));

    const Venue full = apiDecoder().decode<Venue>(kVenue);
    // The path is added to the base address, with the place identifier as one segment before
    // photo.
    QCOMPARE(full.photoURL(QUrl("https://api.vundel.rw"))->toString(),
             "https://api.vundel.rw/api/v1/places/ChIJ1x-kgl/photo");
    Venue empty = full;
    empty.googlePlaceId = "";
    // An empty identifier would name another resource: no photo at all.
    QVERIFY(!empty.photoURL(QUrl("https://api.vundel.rw")));
    Venue sneaky = full;
    sneaky.googlePlaceId = "../../account/me";
    // The slashes in the identifier are written as %2F, so it stays one path segment and cannot
    // climb to another resource. The encoded form is compared so that the escapes themselves are
    // checked.
    QCOMPARE(sneaky.photoURL(QUrl("http://127.0.0.1:8080"))->toEncoded(),
             QByteArray("http://127.0.0.1:8080/api/v1/places/..%2F..%2Faccount%2Fme/photo"));
    Venue more = full;
    // Counts take part in the comparison, so one more tip is enough for a venue to differ.
    more.tipsCount += 1;
    QVERIFY(full != more);

    // A new venue's body in member order, without the parts it does not have.
    QCOMPARE(apiEncoder().encode(VenueInput{.name = "Kigali Arena", .locationLabel = "Remera"}),
             QByteArray(R"({"name":"Kigali Arena","location_label":"Remera"})"));
    // With all parts given, the optional ones follow the two required ones in the order of their
    // declaration.
    QCOMPARE(
        apiEncoder().encode(
            VenueInput{"Kigali Arena", "Remera", "KG 17 Ave", "ChIJ1x-kgl", -1.9536, 30.1127}),
        QByteArray(
            R"({"name":"Kigali Arena","location_label":"Remera","address":"KG 17 Ave","google_place_id":"ChIJ1x-kgl","lat":-1.9536,"lng":30.1127})"));

    const Block forever = apiDecoder().decode<Block>(kBlock);
    // The fixture has no session_id, and the block still decodes.
    QVERIFY(!forever.sessionId);
    QCOMPARE(apiDecoder().decode<Block>(edit(kBlock, R"("forever")", R"("month")")).scope,
             BlockScope::unknown);

    // A performance that is still live has no end, so ended_at may be missing, while the start and
    // the counts are given.
    const auto history = apiDecoder().decode<QList<VenuePerformance>>(
        R"([{"session_id":"s","title":"t","state":"live","started_at":"2025-03-07T19:04:12Z",
            "tips_count":1,"tips_gross_minor":500,"requests_count":0}])");
    QCOMPARE(history.front().state, SessionState::live);
    QVERIFY(!history.front().endedAt);
    // A performance has no id of its own, and its session_id serves as the identity.
    QCOMPARE(identity(history.front()), "s");
    QVERIFY(apiDecoder().decode<QList<Venue>>("[]").isEmpty());
}

void TestRecords::linkPageCases() {
    const LinkPage noCover = apiDecoder().decode<LinkPage>(
        edit(linkPage(), R"("cover_url":"https://cdn.vundel.rw/c/1.jpg",)", ""));
    QVERIFY(!noCover.coverUrl);
    // The list of themes is required. The next case shows that it may be empty, so a missing list
    // and an empty one are two different answers.
    QVERIFY(!apiDecoder().tryDecode<LinkPage>(
        edit(linkPage(), R"("themes":["classic","midnight","sunset"],)", "")));
    const LinkPage emptyLists = apiDecoder().decode<LinkPage>(
        edit(edit(linkPage(), R"(["classic","midnight","sunset"])", "[]"),
             R"(["instagram","tiktok","youtube","x"])", "[]"));
    QVERIFY(emptyLists.themes.isEmpty() && emptyLists.networks.isEmpty());

    QCOMPARE(apiDecoder()
                 .decode<PerformerLink>(edit(kLink, R"("kind":"link")", R"("kind":"podcast")"))
                 .kind,
             LinkKind::unknown);
    // Both links lose the member, since each ends with this text. One broken link is enough to
    // refuse the whole page.
    QVERIFY(!apiDecoder().tryDecode<LinkPage>(edit(linkPage(), R"(,"visible_now":true})", "}")));

    // A new input is enabled and of kind link, and its empty title and url are written because
    // they are no optionals. The dates are left out. Comparing objects leaves the order of members
    // free.
    QCOMPARE(object(apiEncoder().encode(LinkInput{})),
             object(R"({"kind":"link","title":"","url":"","enabled":true,"spotlight":false})"));

    // Members that are not set are left out of an update, so this body speaks of the theme and of
    // nothing else.
    LinkPageUpdate themeOnly;
    themeOnly.theme = "sunset";
    QCOMPARE(apiEncoder().encode(themeOnly), QByteArray(R"({"theme":"sunset"})"));
    LinkPageUpdate clearSocials;
    // An empty list that is set is not the same as one that is not set: it is written as [],
    // whereas an unset one does not appear at all.
    clearSocials.socials = QList<Social>{};
    QCOMPARE(apiEncoder().encode(clearSocials), QByteArray(R"({"socials":[]})"));
    // With nothing set the body is still a valid, empty object.
    QCOMPARE(apiEncoder().encode(LinkPageUpdate{}), QByteArray("{}"));

    QVERIFY(!apiDecoder().decode<ImageURLResult>("{}").url);

    LinkInput a;
    LinkInput b;
    // One date that is set on one side only makes the two inputs differ.
    b.endsAt = QDateTime(QDate(2025, 4, 1), QTime(0, 0), Qt::UTC);
    QVERIFY(a != b);
    // The inner parentheses are needed: the preprocessor would take the comma between the braces
    // for the end of the macro's argument.
    QVERIFY((Social{"x", "@a"}) == (Social{"x", "@a"}));
    QCOMPARE(qHash(Social{"x", "@a"}), qHash(Social{"x", "@a"}));
}

void TestRecords::mapBodies() {
    // A small body can be a plain map, with no record declared for it. The keys become the member
    // names.
    QCOMPARE(apiEncoder().encode(QMap<QString, QString>{{"terms_version", "2025-02"}}),
             QByteArray(R"({"terms_version":"2025-02"})"));
    // The values of a map may be lists, which are written in their own order.
    QCOMPARE(apiEncoder().encode(QMap<QString, QList<QString>>{{"ids", {"a", "b"}}}),
             QByteArray(R"({"ids":["a","b"]})"));
}

// No display is needed, so this also runs where there is none.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
