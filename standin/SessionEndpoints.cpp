/*
 * Answers the session part of the API by reading and changing the shared StandinState. addRoutes
 * binds each path to a lambda, which passes the captured segments on to a private method. Those
 * methods begin with Checks::performer, then look up or validate what they need, and change the
 * state last. A refusal leaves them as a thrown ApiFailure, while a normal return is the JSON of
 * the session, list or snapshot asked for.
 */
#include "SessionEndpoints.h"

#include "ApiFailure.h"
#include "Checks.h"
#include "JsonBody.h"
#include "RandomText.h"
#include "RecordedRequest.h"
#include "RouteTable.h"
#include "StandinState.h"
#include "WireDate.h"

namespace vundel::standin {

// The lambdas keep this, so the endpoints object must outlive the routes added here.
void SessionEndpoints::addRoutes(RouteTable& routes) {
    routes.add("GET", "/api/v1/sessions", [this](const auto&, const auto&) { return list(); });
    routes.add("POST", "/api/v1/sessions",
               [this](const auto& request, const auto&) { return create(request); });
    // One route per action, with the action as a literal last segment, so another word there
    // matches none of these routes. The lambda copies the pointer, which stays good because it
    // points at a string literal.
    for (const char* action : {"start", "pause", "resume", "end", "cancel"}) {
        routes.add("POST", QStringLiteral("/api/v1/sessions/{}/") + QLatin1String(action),
                   [this, action](const auto&, const auto& params) {
                       return act(params[0], QLatin1String(action));
                   });
    }
    routes.add("PUT", "/api/v1/sessions/{}/poster",
               [this](const auto& request, const auto& params) {
                   return uploadPoster(request, params[0]);
               });
    routes.add("POST", "/api/v1/sessions/{}/poster/reuse",
               [this](const auto& request, const auto& params) {
                   return reusePoster(request, params[0]);
               });
    routes.add("GET", "/api/v1/performers/me/posters",
               [this](const auto&, const auto&) { return pastPosters(); });
    routes.add("GET", "/api/v1/sessions/{}/summary",
               [this](const auto&, const auto& params) { return summary(params[0]); });
}

// Turns a failed lookup into a 404, so callers can use the result without a null check. The
// reference is to the stored session itself: inserting through it changes the state, and it must
// not be kept across a change to the list of sessions.
QJsonObject& SessionEndpoints::session(const QString& sessionId) {
    QJsonObject* found = m_state.findSession(sessionId);
    if (!found)
        throw ApiFailure{404, QStringLiteral("session_not_found"),
                         QStringLiteral("No session with this id.")};
    return *found;
}

HttpReply SessionEndpoints::list() {
    Checks::performer(m_state);
    QJsonArray sessions;
    for (const QJsonObject& s : m_state.sessions)
        sessions.append(s);
    return HttpReply::json(sessions);
}

// Everything that can refuse the request comes before the first change to the state, so a refused
// creation leaves no half-made session behind. The permission checks also come before the body is
// parsed, so a business that may not go live gets its 403 whatever the body holds.
HttpReply SessionEndpoints::create(const RecordedRequest& request) {
    const QJsonObject& performer = Checks::performer(m_state);
    Checks::activePerformer(m_state);
    if (!m_state.canGoLive())
        throw ApiFailure{403, QStringLiteral("live_not_allowed"),
                         QStringLiteral("This business cannot run live sessions.")};
    const JsonBody body = JsonBody::parse(request);
    const QString title = Checks::text(body.requiredString("title"), "title", 2, 120);
    const auto venueId = body.optionalString("venue_id");
    const auto scheduled = body.optionalDate("scheduled_start_at");
    // Called for its check on the field; the value is not stored in the session.
    body.requiredBool("announce_to_fans");
    const auto minTip = body.optionalInteger("min_tip_minor");
    if (venueId && !m_state.findVenue(*venueId))
        throw ApiFailure{422, QStringLiteral("venue_not_found"),
                         QStringLiteral("No venue with this id.")};
    // Both ends are allowed: 1 and 10,000,000 pass, 0 and 10,000,001 do not. A missing amount
    // skips the check.
    if (minTip && (*minTip < 1 || *minTip > 10'000'000))
        Checks::invalid(QStringLiteral("\"min_tip_minor\" must be between 1 and 10,000,000."));

    // Taken once, so created_at and updated_at of a new session are equal.
    const QString now = WireDate::now();
    const QString id = RandomText::id(QStringLiteral("ses"));
    QJsonObject session{{"id", id},
                        {"owner_account_id", m_state.account.value(QLatin1String("id"))},
                        {"performer_id", performer.value(QLatin1String("id"))},
                        {"title", title},
                        {"state", "draft"},
                        {"created_at", now},
                        {"updated_at", now}};
    // Optional fields are left out of the object when the request lacks them, rather than stored
    // as null.
    if (venueId)
        session.insert(QStringLiteral("venue_id"), *venueId);
    if (scheduled)
        session.insert(QStringLiteral("scheduled_start_at"), WireDate::format(*scheduled));
    if (minTip)
        session.insert(QStringLiteral("min_tip_minor"), *minTip);
    // Prepending puts the newest session first in the answer of list(). The empty activity entry
    // is made under the same id at the same time.
    m_state.sessions.prepend(session);
    m_state.activity.insert(id, {});
    return HttpReply::json(session, 201);
}

// Leaves both the lookup and the rules for the move to applySessionAction; action is one of the
// five words from addRoutes.
HttpReply SessionEndpoints::act(const QString& sessionId, const QString& action) {
    Checks::performer(m_state);
    return HttpReply::json(m_state.applySessionAction(sessionId, action));
}

HttpReply SessionEndpoints::uploadPoster(const RecordedRequest& request, const QString& sessionId) {
    Checks::performer(m_state);
    // Looked up before the image is checked and stored, so an unknown session adds no media.
    QJsonObject& s = session(sessionId);
    Checks::imageUpload(request, m_state);
    // Reduces the header to the bare type: "Image/PNG; q=1" becomes "image/png".
    const QByteArray type = request.header("Content-Type").split(';').first().trimmed().toLower();
    const QString url = m_state.storeMedia(QStringLiteral("posters"), type, request.body);
    s.insert(QStringLiteral("poster_url"), url);
    // Must come before the poster entry is built, because used_at is copied from the session's
    // updated_at.
    StandinState::touch(s);
    m_state.posters.prepend(QJsonObject{{"poster_url", url},
                                        {"session_title", s.value(QLatin1String("title"))},
                                        {"used_at", s.value(QLatin1String("updated_at"))}});
    return HttpReply::json(s);
}

// Accepts a URL that is in the poster history or on a session now, including this session's own
// poster. The second loop finds posters that a session carries without a history entry. Reuse adds
// no entry to the history.
HttpReply SessionEndpoints::reusePoster(const RecordedRequest& request, const QString& sessionId) {
    Checks::performer(m_state);
    QJsonObject& s = session(sessionId);
    const QString url = JsonBody::parse(request).requiredString("poster_url");
    bool known = false;
    for (const QJsonObject& poster : std::as_const(m_state.posters))
        known = known || poster.value(QLatin1String("poster_url")).toString() == url;
    for (const QJsonObject& other : std::as_const(m_state.sessions))
        known = known || other.value(QLatin1String("poster_url")).toString() == url;
    if (!known)
        throw ApiFailure{422, QStringLiteral("poster_not_found"),
                         QStringLiteral("This poster was never used by this business.")};
    s.insert(QStringLiteral("poster_url"), url);
    StandinState::touch(s);
    return HttpReply::json(s);
}

HttpReply SessionEndpoints::pastPosters() {
    Checks::performer(m_state);
    QJsonArray posters;
    for (const QJsonObject& poster : std::as_const(m_state.posters))
        posters.append(poster);
    return HttpReply::json(posters);
}

HttpReply SessionEndpoints::summary(const QString& sessionId) {
    Checks::performer(m_state);
    // Called for its 404 alone; the answer comes from the snapshot.
    session(sessionId);
    return HttpReply::json(m_state.snapshot(sessionId));
}

} // namespace vundel::standin
