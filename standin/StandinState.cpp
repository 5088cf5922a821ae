/*
 * Turns the stored JSON records into API answers and applies the changes that session actions and
 * live events make to them. The answer builders are const and work on copies: venue totals, venue
 * history and session snapshots all take their gift sums from tipTotals, which adds up the tips in
 * the session's console. Writers reach a console through activity[sessionId], which creates it on
 * first use, append to it and move its cursor; readers use activity.value(), which gives an empty
 * console for an unknown id and stores nothing. Session state changes go through
 * applySessionAction, which makes its checks before its first write.
 */
#include "StandinState.h"

#include "ApiFailure.h"
#include "RandomText.h"
#include "WireDate.h"

#include <algorithm>

namespace vundel::standin {

namespace {

// Linear search that gives the first match, or null when there is none. The pointer leads into the
// list itself, so writing through it changes the stored record; it must not be kept across an
// append, removal or sort of that list.
template <typename List> QJsonObject* findIn(List& list, const QString& key, const QString& value) {
    for (QJsonObject& record : list) {
        if (record.value(key).toString() == value)
            return &record;
    }
    return nullptr;
}

// A member that is missing or does not parse as a date gives the fallback, so with the default of
// 0 such a record sorts as the oldest.
qint64 dateOf(const QJsonObject& record, const QString& key, qint64 fallback = 0) {
    return WireDate::parse(record.value(key).toString()).value_or(fallback);
}

// When a session took place, for newest-first lists: start, else plan, else creation.
qint64 sessionTime(const QJsonObject& session) {
    // The first key that parses wins, so a draft planned for tomorrow is placed by its plan and
    // not by the day it was created. A session with none of the three gets 0 and ends up last in a
    // newest-first list.
    for (const char* key : {"started_at", "scheduled_start_at", "created_at"}) {
        if (const auto usec = WireDate::parse(session.value(QLatin1String(key)).toString()))
            return *usec;
    }
    return 0;
}

// Any word other than the four tested becomes "cancelled". That suits the one caller, which asks
// for a verb only inside the branch of an action it knows.
QString verbFor(const QString& action) {
    if (action == QLatin1String("start"))
        return QStringLiteral("started");
    if (action == QLatin1String("pause"))
        return QStringLiteral("paused");
    if (action == QLatin1String("resume"))
        return QStringLiteral("resumed");
    if (action == QLatin1String("end"))
        return QStringLiteral("ended");
    return QStringLiteral("cancelled");
}

} // namespace

QJsonObject* StandinState::findSession(const QString& id) {
    return findIn(sessions, QStringLiteral("id"), id);
}

QJsonObject* StandinState::findVenue(const QString& id) {
    return findIn(venues, QStringLiteral("id"), id);
}

QJsonObject* StandinState::findWithdrawal(const QString& id) {
    return findIn(withdrawals, QStringLiteral("id"), id);
}

QJsonObject* StandinState::findLink(const QString& id) {
    return findIn(links, QStringLiteral("id"), id);
}

// Places are keyed by "place_id" rather than "id", and this const lookup cannot use findIn, which
// needs a mutable list.
const QJsonObject* StandinState::findPlace(const QString& placeId) const {
    for (const QJsonObject& place : places) {
        if (place.value(QLatin1String("place_id")).toString() == placeId)
            return &place;
    }
    return nullptr;
}

bool StandinState::canGoLive() const {
    if (!performer)
        return false;
    // isBool tells an explicit false from an absent or null member: a profile with false is
    // refused even if its category says true, while a profile without the member falls through to
    // the category.
    const QJsonValue own = performer->value(QLatin1String("can_go_live"));
    if (own.isBool())
        return own.toBool();
    // A missing category reads as an empty object, so the lookup yields no bool and the answer is
    // yes.
    const QJsonValue category =
        performer->value(QLatin1String("category")).toObject().value(QLatin1String("can_go_live"));
    return category.isBool() ? category.toBool() : true;
}

QJsonObject StandinState::tipTotals(const QString& sessionId) const {
    qint64 gross = 0, fee = 0, net = 0;
    // A session without a console yields an empty array here, so its count and sums are all 0.
    const QJsonArray tips = activity.value(sessionId).tips;
    for (const QJsonValue& tip : tips) {
        const QJsonObject t = tip.toObject();
        gross += t.value(QLatin1String("amount_minor")).toInteger();
        fee += t.value(QLatin1String("fee_minor")).toInteger();
        net += t.value(QLatin1String("net_minor")).toInteger();
    }
    // The cast selects the 64-bit integer constructor of QJsonValue, since qsizetype may be a
    // different type from qint64.
    return QJsonObject{{"count", qint64(tips.size())},
                       {"gross_minor", gross},
                       {"fee_minor", fee},
                       {"net_minor", net},
                       {"currency", "RWF"}};
}

// A "forever" block shows in every session, a "session" block only in the one it names; a block
// with any other scope is left out.
QJsonArray StandinState::blockedFor(const QString& sessionId) const {
    QJsonArray blocked;
    for (const QJsonObject& block : blocks) {
        const QString scope = block.value(QLatin1String("scope")).toString();
        if (scope == QLatin1String("forever") ||
            (scope == QLatin1String("session") &&
             block.value(QLatin1String("session_id")).toString() == sessionId))
            blocked.append(block);
    }
    return blocked;
}

// An unknown id does not fail: the answer then has an empty session, empty lists and zero totals.
// Callers that need a 404 must look the session up first.
QJsonObject StandinState::snapshot(const QString& sessionId) const {
    QJsonObject session;
    for (const QJsonObject& s : sessions) {
        if (s.value(QLatin1String("id")).toString() == sessionId)
            session = s;
    }
    const Activity console = activity.value(sessionId);
    QJsonObject snapshot{{"session", session},
                         {"requests", console.requests},
                         {"messages", console.messages},
                         {"tips", console.tips},
                         {"totals", tipTotals(sessionId)},
                         {"blocked", blockedFor(sessionId)},
                         {"cursor", console.cursor}};
    // The member is left out until the session has reaction counts, so a client can see it absent
    // as well as filled.
    if (console.reactions)
        snapshot.insert(QStringLiteral("reactions"), *console.reactions);
    return snapshot;
}

QJsonObject StandinState::venueAnswer(const QJsonObject& venue) const {
    const QString id = venue.value(QLatin1String("id")).toString();
    qint64 performances = 0, tipsCount = 0, tipsGross = 0, last = 0;
    QString lastText;
    // A session counts as a performance only if it has started_at and is live, paused or ended.
    // Drafts and cancelled sessions add neither to the count nor to the gift sums.
    for (const QJsonObject& session : sessions) {
        const QString state = session.value(QLatin1String("state")).toString();
        if (session.value(QLatin1String("venue_id")).toString() != id ||
            !session.contains(QLatin1String("started_at")) ||
            (state != QLatin1String("live") && state != QLatin1String("paused") &&
             state != QLatin1String("ended")))
            continue;
        ++performances;
        const QJsonObject totals = tipTotals(session.value(QLatin1String("id")).toString());
        tipsCount += totals.value(QLatin1String("count")).toInteger();
        tipsGross += totals.value(QLatin1String("gross_minor")).toInteger();
        const qint64 started = dateOf(session, QStringLiteral("started_at"));
        // The empty-text test lets the first counted session in even when its date reads as 0.
        // After that only a strictly later start replaces it, and the stored text is kept as it
        // was written instead of being formatted again from the number.
        if (lastText.isEmpty() || started > last) {
            last = started;
            lastText = session.value(QLatin1String("started_at")).toString();
        }
    }
    QJsonObject answer = venue;
    answer.insert(QStringLiteral("performances"), performances);
    answer.insert(QStringLiteral("tips_count"), tipsCount);
    answer.insert(QStringLiteral("tips_gross_minor"), tipsGross);
    // A venue without performances gets zero totals and no last_performed_at.
    if (!lastText.isEmpty())
        answer.insert(QStringLiteral("last_performed_at"), lastText);
    return answer;
}

QJsonArray StandinState::venueHistory(const QString& venueId) const {
    QList<QJsonObject> held;
    // Drafts are left out but cancelled sessions stay, so the history can be longer than the
    // performances count of venueAnswer.
    for (const QJsonObject& session : sessions) {
        if (session.value(QLatin1String("venue_id")).toString() == venueId &&
            session.value(QLatin1String("state")).toString() != QLatin1String("draft"))
            held.append(session);
    }
    // The stable sort keeps sessions with equal times in their stored order, so repeated calls
    // answer alike.
    std::stable_sort(held.begin(), held.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return sessionTime(a) > sessionTime(b);
    });
    QJsonArray history;
    for (const QJsonObject& session : held) {
        const QString id = session.value(QLatin1String("id")).toString();
        const QJsonObject totals = tipTotals(id);
        QJsonObject entry{{"session_id", id},
                          {"title", session.value(QLatin1String("title"))},
                          {"state", session.value(QLatin1String("state"))},
                          {"tips_count", totals.value(QLatin1String("count"))},
                          {"tips_gross_minor", totals.value(QLatin1String("gross_minor"))},
                          {"requests_count", qint64(activity.value(id).requests.size())}};
        // Copied only when present: a session cancelled from draft normally has neither, and
        // inserting the missing value would put a null on the wire.
        for (const char* key : {"started_at", "ended_at"}) {
            if (session.contains(QLatin1String(key)))
                entry.insert(QLatin1String(key), session.value(QLatin1String(key)));
        }
        history.append(entry);
    }
    return history;
}

QJsonObject StandinState::linkAnswer(const QJsonObject& link) const {
    const qint64 now = WireDate::nowUsec();
    // The window includes its start and excludes its end: with a start of 100 and an end of 200,
    // the link shows at 100 and 199 but not at 200. An absent bound leaves that side open. A bound
    // that is present but unreadable becomes 0, which counts as already started for starts_at and
    // as already over for ends_at.
    const bool started = !link.contains(QLatin1String("starts_at")) ||
                         dateOf(link, QStringLiteral("starts_at")) <= now;
    const bool notEnded =
        !link.contains(QLatin1String("ends_at")) || now < dateOf(link, QStringLiteral("ends_at"));
    QJsonObject answer = link;
    answer.insert(QStringLiteral("visible_now"),
                  link.value(QLatin1String("enabled")).toBool() && started && notEnded);
    return answer;
}

QJsonObject StandinState::linkPageAnswer() const {
    // Sorts a copy, so reading the page leaves the stored order alone; renumberLinks is what
    // changes it.
    QList<QJsonObject> ordered = links;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QJsonObject& a, const QJsonObject& b) {
                         return a.value(QLatin1String("position")).toInteger() <
                                b.value(QLatin1String("position")).toInteger();
                     });
    QJsonArray list;
    for (const QJsonObject& link : ordered)
        list.append(linkAnswer(link));
    QJsonObject page = linkPage;
    page.insert(QStringLiteral("links"), list);
    return page;
}

// The allowed moves are draft to live or cancelled, live to paused and back, and live or paused to
// ended. Refusals are thrown before the record is touched, so a failed action leaves session,
// timestamps and cursor unchanged. The result is a copy of the updated record.
QJsonObject StandinState::applySessionAction(const QString& sessionId, const QString& action) {
    QJsonObject* session = findSession(sessionId);
    if (!session)
        throw ApiFailure{404, QStringLiteral("session_not_found"),
                         QStringLiteral("No session with this id.")};
    const QString state = session->value(QLatin1String("state")).toString();
    // Builds the failure and leaves the throw to the caller. For "start" on a live session the
    // text is "A live session cannot be started."
    auto refuse = [&]() {
        return ApiFailure{409, QStringLiteral("invalid_state"),
                          QStringLiteral("A %1 session cannot be %2.").arg(state, verbFor(action))};
    };
    const QString now = WireDate::now();
    if (action == QLatin1String("start")) {
        // The state is tested before the profile, so starting an ended session answers 409 even
        // when the profile would also earn a 403.
        if (state != QLatin1String("draft"))
            throw refuse();
        // This test must stay ahead of the next one, which dereferences performer without checking
        // it again. The order also decides which 403 a profile with several problems gets:
        // inactive first, then terms, then live not allowed.
        if (!performer ||
            performer->value(QLatin1String("status")).toString() != QLatin1String("active"))
            throw ApiFailure{403, QStringLiteral("performer_not_active"),
                             QStringLiteral("Your business profile is not active.")};
        if (performer->value(QLatin1String("terms"))
                .toObject()
                .value(QLatin1String("acceptance_required"))
                .toBool())
            throw ApiFailure{403, QStringLiteral("terms_acceptance_required"),
                             QStringLiteral("Accept the current business terms first.")};
        if (!canGoLive())
            throw ApiFailure{403, QStringLiteral("live_not_allowed"),
                             QStringLiteral("This business cannot run live sessions.")};
        session->insert(QStringLiteral("state"), QStringLiteral("live"));
        session->insert(QStringLiteral("started_at"), now);
    } else if (action == QLatin1String("pause")) {
        if (state != QLatin1String("live"))
            throw refuse();
        session->insert(QStringLiteral("state"), QStringLiteral("paused"));
        session->insert(QStringLiteral("paused_at"), now);
    } else if (action == QLatin1String("resume")) {
        if (state != QLatin1String("paused"))
            throw refuse();
        // started_at is not rewritten on resume, so it keeps the time of the first start. Removing
        // paused_at keeps that member tied to the paused state.
        session->insert(QStringLiteral("state"), QStringLiteral("live"));
        session->remove(QStringLiteral("paused_at"));
    } else if (action == QLatin1String("end")) {
        if (state != QLatin1String("live") && state != QLatin1String("paused"))
            throw refuse();
        session->insert(QStringLiteral("state"), QStringLiteral("ended"));
        session->insert(QStringLiteral("ended_at"), now);
        // Has no effect when the session ends straight from live, where paused_at is already
        // absent.
        session->remove(QStringLiteral("paused_at"));
    } else if (action == QLatin1String("cancel")) {
        if (state != QLatin1String("draft"))
            throw refuse();
        session->insert(QStringLiteral("state"), QStringLiteral("cancelled"));
    } else {
        // An unknown action is reported only after the session was found, so a wrong id with a
        // wrong action answers session_not_found.
        throw ApiFailure{404, QStringLiteral("route_not_found"), QStringLiteral("No such action.")};
    }
    // Uses the same text as the action's own timestamp, so started_at and updated_at are equal
    // right after a start.
    session->insert(QStringLiteral("updated_at"), now);
    // An accepted action moves the cursor by one, as a new record in the console does.
    ++activity[sessionId].cursor;
    return *session;
}

QString StandinState::storeMedia(const QString& folder, const QByteArray& contentType,
                                 const QByteArray& bytes) {
    // "image/jpeg" becomes jpg, another image type uses what follows the six characters of
    // "image/" (image/png gives png), and anything else stays bin.
    QString extension = QStringLiteral("bin");
    if (contentType == "image/jpeg")
        extension = QStringLiteral("jpg");
    else if (contentType.startsWith("image/"))
        extension = QString::fromLatin1(contentType.mid(6));
    const QString path =
        QStringLiteral("/media/%1/%2.%3").arg(folder, RandomText::token(9).toLower(), extension);
    // The key is the path alone, without host and port; the returned address is the same path
    // behind baseUrl, so baseUrl has to be set before pictures are stored.
    media.insert(path, StoredMedia{contentType, bytes});
    // The path begins with a slash, so one at the end of baseUrl is dropped to avoid a double
    // slash.
    return baseUrl.toString(QUrl::StripTrailingSlash) + path;
}

// Closes gaps and settles duplicates: positions 5, 2, 2 are sorted to 2, 2, 5 and become 0, 1, 2,
// the equal ones in their stored order. The sort moves records, so a pointer from findLink may
// lead to another link afterwards.
void StandinState::renumberLinks() {
    std::stable_sort(links.begin(), links.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QLatin1String("position")).toInteger() <
               b.value(QLatin1String("position")).toInteger();
    });
    for (qsizetype i = 0; i < links.size(); ++i)
        links[i].insert(QStringLiteral("position"), qint64(i));
}

void StandinState::touch(QJsonObject& record) {
    record.insert(QStringLiteral("updated_at"), WireDate::now());
}

QJsonObject StandinState::addTip(const QString& sessionId, const QString& accountId,
                                 const QString& username, qint64 amountMinor,
                                 const QString& message, QJsonObject* giftMessage) {
    // The rate is in hundredths of a percent, and 1000 (10%) applies when earnings has no rate.
    const qint64 rateBps = earnings.value(QLatin1String("fee_rate_bps")).toInteger(1000);
    // Integer division drops the fraction, and net is taken by subtraction so that fee and net
    // always add up to the amount: 1255 at 1000 gives a fee of 125 and a net of 1130.
    const qint64 fee = amountMinor * rateBps / 10000;
    const qint64 net = amountMinor - fee;
    const QString now = WireDate::now();
    QJsonObject tip{{"id", RandomText::id(QStringLiteral("tip"))},
                    {"session_id", sessionId},
                    {"sender_account_id", accountId},
                    {"username", username},
                    {"amount_minor", amountMinor},
                    {"fee_minor", fee},
                    {"net_minor", net},
                    {"currency", "RWF"},
                    {"confirmed_at", now}};
    // Without a message the tip has no such member, the cursor moves once instead of twice, and
    // giftMessage is left as the caller set it.
    if (!message.isEmpty()) {
        tip.insert(QStringLiteral("message"), message);
        const QJsonObject said =
            addMessage(sessionId, accountId, username, message, QStringLiteral("message"), true);
        if (giftMessage)
            *giftMessage = said;
    }
    // Taken after addMessage, which also writes to this hash. A reference into a QHash is good
    // only until an insertion, so it should not be held across calls that may add a console.
    Activity& console = activity[sessionId];
    console.tips.append(tip);
    ++console.cursor;
    // A missing member counts as 0. For the gift of 1255 above, available and lifetime net grow by
    // 1130, lifetime gross by 1255 and lifetime fee by 125.
    const auto add = [this](const char* key, qint64 amount) {
        earnings.insert(QLatin1String(key),
                        earnings.value(QLatin1String(key)).toInteger() + amount);
    };
    add("available_minor", net);
    add("lifetime_gross_minor", amountMinor);
    add("lifetime_fee_minor", fee);
    add("lifetime_net_minor", net);
    return tip;
}

QJsonObject StandinState::addMessage(const QString& sessionId, const QString& accountId,
                                     const QString& username, const QString& body,
                                     const QString& kind, bool gift) {
    const QJsonObject message{{"id", RandomText::id(QStringLiteral("msg"))},
                              {"session_id", sessionId},
                              {"sender_account_id", accountId},
                              {"username", username},
                              {"body", body},
                              {"kind", kind},
                              {"gift", gift},
                              {"created_at", WireDate::now()}};
    // The session id is not checked against sessions: an unknown one gets a console of its own.
    Activity& console = activity[sessionId];
    console.messages.append(message);
    ++console.cursor;
    return message;
}

QJsonObject StandinState::addRequest(const QString& sessionId, const QString& accountId,
                                     const QString& username, const QString& title,
                                     const QString& artist) {
    const QString now = WireDate::now();
    // True when this account has already tipped in this same session. It is fixed when the request
    // is made; a later tip does not change the stored request.
    bool tipped = false;
    for (const QJsonValue& tip : activity.value(sessionId).tips)
        tipped = tipped || tip.toObject().value(QLatin1String("sender_account_id")) == accountId;
    QJsonObject request{{"id", RandomText::id(QStringLiteral("req"))},
                        {"session_id", sessionId},
                        {"requester_account_id", accountId},
                        {"username", username},
                        {"title", title},
                        {"status", "queued"},
                        {"verified_tipper", tipped},
                        {"created_at", now},
                        {"updated_at", now}};
    if (!artist.isEmpty())
        request.insert(QStringLiteral("artist"), artist);
    Activity& console = activity[sessionId];
    console.requests.append(request);
    ++console.cursor;
    return request;
}

QJsonObject StandinState::addReaction(const QString& sessionId, const QString& kind) {
    // The counts start from zeros at the first reaction, so a first "fire" gives fire 1 and total
    // 1 with the others at 0. A kind outside the four gets a member of its own, also counted in
    // the total.
    Activity& console = activity[sessionId];
    QJsonObject counts = console.reactions.value_or(
        QJsonObject{{"total", 0}, {"heart", 0}, {"fire", 0}, {"clap", 0}, {"party", 0}});
    counts.insert(kind, counts.value(kind).toInteger() + 1);
    counts.insert(QStringLiteral("total"), counts.value(QLatin1String("total")).toInteger() + 1);
    // counts is a copy, so it has to be stored back for the next reaction to build on it.
    console.reactions = counts;
    ++console.cursor;
    return counts;
}

QJsonArray StandinState::recentGifts(int limit) const {
    QList<QJsonObject> all;
    for (const Activity& console : activity) {
        for (const QJsonValue& tip : console.tips)
            all.append(tip.toObject());
    }
    // The consoles come out of a QHash in no fixed order, so gifts of different sessions with
    // equal confirmation times may come in either order; within one session they keep the order
    // they were added.
    std::stable_sort(all.begin(), all.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return dateOf(a, QStringLiteral("confirmed_at")) >
               dateOf(b, QStringLiteral("confirmed_at"));
    });
    QJsonArray gifts;
    // A limit of 0 or less gives an empty array, and one beyond the number of gifts gives them
    // all.
    for (qsizetype i = 0; i < all.size() && i < limit; ++i)
        gifts.append(all[i]);
    return gifts;
}

// A paused session does not count as live here, so the result can be empty while a performance is
// on hold.
QString StandinState::liveSessionId() const {
    for (const QJsonObject& session : sessions) {
        if (session.value(QLatin1String("state")).toString() == QLatin1String("live"))
            return session.value(QLatin1String("id")).toString();
    }
    return {};
}

} // namespace vundel::standin
