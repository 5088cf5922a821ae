/*
 * Answers the requests about a performer's link page, its links, its images and the QR code.
 * addRoutes() binds each path to a handler, which passes Checks::performer, then reads and checks
 * its input, and writes to the page or the links in the shared StandinState last. A failed check
 * leaves as an ApiFailure and so ends the request before those writes. Creating and updating a
 * link share linkFields() for the checks on one link and keepSingleSpotlight() for the rule that
 * spans all links.
 */
#include "LinkPageEndpoints.h"

#include "ApiFailure.h"
#include "Checks.h"
#include "ImageFactory.h"
#include "JsonBody.h"
#include "RandomText.h"
#include "RecordedRequest.h"
#include "RouteTable.h"
#include "StandinState.h"
#include "WireDate.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace vundel::standin {

namespace {

// The player address of a YouTube, Spotify or SoundCloud page, or nothing.
QString embedAddressOf(const QString& address) {
    const QUrl url(address);
    const QString host = url.host().toLower();
    // The short form carries the video id in its path, so /abc becomes /embed/abc on the player's
    // host.
    if (host == QLatin1String("youtu.be"))
        return QStringLiteral("https://www.youtube.com/embed") + url.path();
    if (host.endsWith(QLatin1String("youtube.com"))) {
        // The watch page carries the id in the query: /watch?v=abc becomes /embed/abc. Without a v
        // parameter the host matches none of the later cases either, and the result is empty.
        const QString video = QUrlQuery(url).queryItemValue(QStringLiteral("v"));
        if (!video.isEmpty())
            return QStringLiteral("https://www.youtube.com/embed/") + video;
    }
    if (host == QLatin1String("open.spotify.com")) {
        // Built once and kept between calls. The pattern is anchored at both ends, so /track/abc
        // passes, while /track alone and /track/abc/more give no player.
        static const QRegularExpression item(
            QStringLiteral("^/(track|album|playlist|artist|episode|show)/[A-Za-z0-9]+$"));
        if (item.match(url.path()).hasMatch())
            return QStringLiteral("https://open.spotify.com/embed") + url.path();
    }
    // A path of just "/" is the home page and has nothing to play. The whole address goes
    // percent-encoded into one query parameter, so that its own ? and & are not read as part of
    // the player's address.
    if (host == QLatin1String("soundcloud.com") && url.path().size() > 1)
        return QStringLiteral("https://w.soundcloud.com/player/?url=") +
               QString::fromLatin1(QUrl::toPercentEncoding(address));
    return {};
}

// Reduces the header as JsonBody::parse does: "image/PNG; x=1" becomes "image/png", the type an
// upload is stored under.
QString contentTypeOf(const RecordedRequest& request) {
    return QString::fromLatin1(
        request.header("Content-Type").split(';').first().trimmed().toLower());
}

} // namespace

// The handlers capture this, so the object has to live as long as the table may call them. The
// segment that matches {} arrives as params[0].
void LinkPageEndpoints::addRoutes(RouteTable& routes) {
    routes.add("GET", "/api/v1/performers/me/link-page",
               [this](const auto&, const auto&) { return page(); });
    routes.add("PUT", "/api/v1/performers/me/link-page",
               [this](const auto& request, const auto&) { return updatePage(request); });
    routes.add("PUT", "/api/v1/performers/me/link-page/cover",
               [this](const auto& request, const auto&) { return uploadCover(request); });
    routes.add("DELETE", "/api/v1/performers/me/link-page/cover",
               [this](const auto&, const auto&) { return deleteCover(); });
    routes.add("POST", "/api/v1/performers/me/links",
               [this](const auto& request, const auto&) { return createLink(request); });
    // Before the route of one link, which would take "order" for an id.
    routes.add("PUT", "/api/v1/performers/me/links/order",
               [this](const auto& request, const auto&) { return reorder(request); });
    routes.add(
        "PUT", "/api/v1/performers/me/links/{}",
        [this](const auto& request, const auto& params) { return updateLink(request, params[0]); });
    routes.add("DELETE", "/api/v1/performers/me/links/{}",
               [this](const auto&, const auto& params) { return deleteLink(params[0]); });
    routes.add("PUT", "/api/v1/performers/me/links/{}/thumbnail",
               [this](const auto& request, const auto& params) {
                   return uploadThumbnail(request, params[0]);
               });
    routes.add("DELETE", "/api/v1/performers/me/links/{}/thumbnail",
               [this](const auto&, const auto& params) { return deleteThumbnail(params[0]); });
    routes.add("GET", "/api/v1/performers/me/qr",
               [this](const auto&, const auto&) { return qr(); });
    routes.add("POST", "/api/v1/performers/me/qr/rotate",
               [this](const auto&, const auto&) { return rotateQr(); });
    routes.add("GET", "/api/v1/performers/me/qr.png",
               [this](const auto&, const auto&) { return qrImage(); });
}

// Returns a reference into the state, so a write through it changes the stored link. An unknown id
// ends the request with 404, and callers need no null test.
QJsonObject& LinkPageEndpoints::link(const QString& linkId) {
    QJsonObject* found = m_state.findLink(linkId);
    if (!found)
        throw ApiFailure{404, QStringLiteral("link_not_found"),
                         QStringLiteral("No link with this id.")};
    return *found;
}

HttpReply LinkPageEndpoints::page() {
    Checks::performer(m_state);
    return HttpReply::json(m_state.linkPageAnswer());
}

HttpReply LinkPageEndpoints::updatePage(const RecordedRequest& request) {
    Checks::performer(m_state);
    const JsonBody body = JsonBody::parse(request);
    // The allowed names come from the stored page itself. If the page holds no such list, the
    // array is empty and every name is refused.
    const QJsonArray networks = m_state.linkPage.value(QLatin1String("networks")).toArray();
    const QJsonArray themes = m_state.linkPage.value(QLatin1String("themes")).toArray();

    // Everything is checked before anything changes.
    std::optional<QJsonArray> socials;
    if (const auto list = body.optionalArray("socials")) {
        // From here on the list counts as given even if it is empty: [] wipes the stored socials,
        // while an absent member leaves them alone.
        socials = QJsonArray{};
        for (qsizetype i = 0; i < list->size(); ++i) {
            // Names the entry in the messages, so a bad second entry is reported as "socials[1]".
            const QString what = QStringLiteral("socials[%1]").arg(i);
            const QJsonObject social = JsonBody::objectAt(list->at(i), what);
            const QString network = JsonBody::stringAt(social.value(QLatin1String("network")),
                                                       what + QStringLiteral(".network"));
            const QString url = Checks::text(JsonBody::stringAt(social.value(QLatin1String("url")),
                                                                what + QStringLiteral(".url")),
                                             what + QStringLiteral(".url"), 1, 200);
            if (!networks.contains(network))
                throw ApiFailure{422, QStringLiteral("invalid_network"),
                                 QStringLiteral("Unknown network \"%1\".").arg(network)};
            socials->append(QJsonObject{{"network", network}, {"url", url}});
        }
    }
    const auto theme = body.optionalString("theme");
    if (theme && !themes.contains(*theme))
        throw ApiFailure{422, QStringLiteral("invalid_theme"),
                         QStringLiteral("Unknown theme \"%1\".").arg(*theme)};
    const auto hideBranding = body.optionalBool("hide_branding");
    const auto showUpcoming = body.optionalBool("show_upcoming");
    // Only hide_branding set to true asks for premium; an absent or false one passes false here.
    Checks::premium(m_state, hideBranding.value_or(false));

    // Each setting is written only if the body carried it, so {"theme": "neon"} changes the theme
    // and nothing else.
    if (socials)
        m_state.linkPage.insert(QStringLiteral("socials"), *socials);
    if (theme)
        m_state.linkPage.insert(QStringLiteral("theme"), *theme);
    if (hideBranding)
        m_state.linkPage.insert(QStringLiteral("hide_branding"), *hideBranding);
    if (showUpcoming)
        m_state.linkPage.insert(QStringLiteral("show_upcoming"), *showUpcoming);
    return HttpReply::json(m_state.linkPageAnswer());
}

// Returns a full set of members, not a patch: a body without starts_at gives a link without a
// start, even if the stored link had one. Touches no stored link, so a refusal costs the caller
// nothing.
QJsonObject LinkPageEndpoints::linkFields(const RecordedRequest& request) {
    const JsonBody body = JsonBody::parse(request);
    // All members are read before a rule is applied to their values, so a missing or mistyped
    // member (400) is reported ahead of a value that breaks a rule (422).
    const QString kind = body.requiredString("kind");
    const QString title = body.requiredString("title");
    const QString url = body.requiredString("url");
    const bool enabled = body.requiredBool("enabled");
    const bool spotlight = body.requiredBool("spotlight");
    const auto startsAt = body.optionalDate("starts_at");
    const auto endsAt = body.optionalDate("ends_at");

    if (kind != QLatin1String("link") && kind != QLatin1String("embed"))
        throw ApiFailure{422, QStringLiteral("invalid_kind"),
                         QStringLiteral("\"kind\" must be \"link\" or \"embed\".")};
    const QString shownTitle = Checks::text(title, "title", 1, 80);
    if (!Checks::isWebAddress(url.trimmed()))
        throw ApiFailure{422, QStringLiteral("invalid_url"),
                         QStringLiteral("\"url\" must be a web address starting with https://.")};
    // Compared only if both ends are given; a link may have just one. Equal times are refused too,
    // as the window would be empty.
    if (startsAt && endsAt && *startsAt >= *endsAt)
        throw ApiFailure{422, QStringLiteral("invalid_time_window"),
                         QStringLiteral("The link must start before it ends.")};
    // One of the four is enough to ask for premium. A plain link without spotlight or dates passes
    // false.
    Checks::premium(m_state, kind == QLatin1String("embed") || spotlight || startsAt || endsAt);

    QJsonObject fields{{"kind", kind},
                       {"title", shownTitle},
                       {"url", url.trimmed()},
                       {"enabled", enabled},
                       {"spotlight", spotlight}};
    if (kind == QLatin1String("embed")) {
        // The player's address is worked out from the link's own address, not taken from the body.
        // An embed that yields none is refused, so a link of this kind does not get stored without
        // "embed_url".
        const QString player = embedAddressOf(url.trimmed());
        if (player.isEmpty())
            throw ApiFailure{422, QStringLiteral("unsupported_embed"),
                             QStringLiteral("Only YouTube, Spotify and SoundCloud addresses can be "
                                            "played in the page.")};
        fields.insert(QStringLiteral("embed_url"), player);
    }
    // Written from the parsed time, so the stored text depends on the instant and not on how the
    // client wrote it.
    if (startsAt)
        fields.insert(QStringLiteral("starts_at"), WireDate::format(*startsAt));
    if (endsAt)
        fields.insert(QStringLiteral("ends_at"), WireDate::format(*endsAt));
    return fields;
}

// Clears the flag on all links but this one and leaves this one as it is, so the caller has to
// store it with the flag set. With a and b stored and b passed in, a ends up false and b keeps its
// value.
void LinkPageEndpoints::keepSingleSpotlight(const QString& linkId) {
    for (QJsonObject& other : m_state.links) {
        if (other.value(QLatin1String("id")).toString() != linkId)
            other.insert(QStringLiteral("spotlight"), false);
    }
}

HttpReply LinkPageEndpoints::createLink(const RecordedRequest& request) {
    Checks::performer(m_state);
    QJsonObject created = linkFields(request);
    const QString id = RandomText::id(QStringLiteral("lnk"));
    created.insert(QStringLiteral("id"), id);
    // Positions count from 0, as in reorder(), so the number of links is the place after the last:
    // with three links stored, the new one gets 3.
    created.insert(QStringLiteral("position"), qint64(m_state.links.size()));
    m_state.renumberLinks();
    m_state.links.append(created);
    if (created.value(QLatin1String("spotlight")).toBool())
        keepSingleSpotlight(id);
    return HttpReply::json(m_state.linkAnswer(created), 201);
}

HttpReply LinkPageEndpoints::updateLink(const RecordedRequest& request, const QString& linkId) {
    Checks::performer(m_state);
    // Looked up before the body is read, so an unknown id answers 404 even if the body is bad as
    // well.
    QJsonObject& stored = link(linkId);
    QJsonObject changed = linkFields(request);
    // These members are not part of the link input. Without carrying them over, the assignment
    // below would drop the link's id, place and picture. A link need not have a thumbnail, hence
    // the test.
    for (const char* kept : {"id", "position", "thumbnail_url"}) {
        if (stored.contains(QLatin1String(kept)))
            changed.insert(QLatin1String(kept), stored.value(QLatin1String(kept)));
    }
    stored = changed;
    if (changed.value(QLatin1String("spotlight")).toBool())
        keepSingleSpotlight(linkId);
    return HttpReply::json(m_state.linkAnswer(changed));
}

HttpReply LinkPageEndpoints::deleteLink(const QString& linkId) {
    Checks::performer(m_state);
    // Called for its 404 alone; removeIf() would pass over an unknown id in silence.
    link(linkId);
    m_state.links.removeIf(
        [&](const QJsonObject& l) { return l.value(QLatin1String("id")).toString() == linkId; });
    m_state.renumberLinks();
    return HttpReply::noContent();
}

HttpReply LinkPageEndpoints::reorder(const RecordedRequest& request) {
    Checks::performer(m_state);
    const QJsonArray ids = JsonBody::parse(request).requiredArray("ids");
    QStringList order;
    for (qsizetype i = 0; i < ids.size(); ++i)
        order << JsonBody::stringAt(ids[i], QStringLiteral("ids[%1]").arg(i));
    QSet<QString> current;
    for (const QJsonObject& l : std::as_const(m_state.links))
        current.insert(l.value(QLatin1String("id")).toString());
    // Both tests are needed: the sets catch missing and unknown ids, the size catches repeats. For
    // links a and b, the list a, b, a gives the same set but has 3 entries against 2.
    if (QSet<QString>(order.begin(), order.end()) != current || order.size() != current.size())
        throw ApiFailure{422, QStringLiteral("invalid_order"),
                         QStringLiteral("\"ids\" must name every link of the page exactly once.")};
    // The whole list was checked above, so the loop does not stop half way with some positions
    // rewritten. The first id gets 0.
    for (qsizetype i = 0; i < order.size(); ++i)
        link(order[i]).insert(QStringLiteral("position"), qint64(i));
    m_state.renumberLinks();
    return HttpReply::json(m_state.linkPageAnswer());
}

HttpReply LinkPageEndpoints::uploadThumbnail(const RecordedRequest& request,
                                             const QString& linkId) {
    Checks::performer(m_state);
    QJsonObject& stored = link(linkId);
    // A thumbnail always asks for premium. The check comes after the lookup, so an unknown link is
    // reported first, and before the image is examined.
    Checks::premium(m_state, true);
    Checks::imageUpload(request, m_state);
    const QString url = m_state.storeMedia(QStringLiteral("thumbnails"),
                                           contentTypeOf(request).toLatin1(), request.body);
    stored.insert(QStringLiteral("thumbnail_url"), url);
    return HttpReply::json(QJsonObject{{"url", url}});
}

HttpReply LinkPageEndpoints::deleteThumbnail(const QString& linkId) {
    Checks::performer(m_state);
    // Removing a member that is not there does nothing, so a second delete succeeds too, while an
    // unknown link is still a 404. Unlike the upload, this asks for no premium.
    link(linkId).remove(QStringLiteral("thumbnail_url"));
    return HttpReply::json(QJsonObject{});
}

// Follows uploadThumbnail() but asks for no premium. The page keeps only the address; the bytes go
// to storeMedia().
HttpReply LinkPageEndpoints::uploadCover(const RecordedRequest& request) {
    Checks::performer(m_state);
    Checks::imageUpload(request, m_state);
    const QString url = m_state.storeMedia(QStringLiteral("covers"),
                                           contentTypeOf(request).toLatin1(), request.body);
    m_state.linkPage.insert(QStringLiteral("cover_url"), url);
    return HttpReply::json(QJsonObject{{"url", url}});
}

HttpReply LinkPageEndpoints::deleteCover() {
    Checks::performer(m_state);
    m_state.linkPage.remove(QStringLiteral("cover_url"));
    return HttpReply::json(QJsonObject{});
}

HttpReply LinkPageEndpoints::qr() {
    Checks::performer(m_state);
    return HttpReply::json(m_state.qr);
}

HttpReply LinkPageEndpoints::rotateQr() {
    Checks::performer(m_state);
    // Replaces the whole object, so the former address and its date are gone from the state.
    m_state.qr = QJsonObject{
        {"url", m_state.baseUrl.toString(QUrl::StripTrailingSlash) + "/t/" + RandomText::token(12)},
        {"created_at", WireDate::now()}};
    return HttpReply::json(m_state.qr);
}

HttpReply LinkPageEndpoints::qrImage() {
    Checks::performer(m_state);
    // Drawn from the stored address on each call, so after rotateQr() the next picture shows the
    // new address without further work.
    return HttpReply::bytes(ImageFactory::qrPng(m_state.qr.value(QLatin1String("url")).toString()),
                            "image/png");
}

} // namespace vundel::standin
