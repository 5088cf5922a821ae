#pragma once

// The stand-in's link page as the full showcase, and ways to reach it from a test.

#include "LinkPageShowcase.h"
#include "ScreenTestKit.h"
#include "model/JsonCoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace vundel::testing {

/// Signed in on a stand-in whose link page is the full showcase, Pro unless asked otherwise.
inline ScreenTestKit::Setup showcaseStart(bool pro = true) {
    return {.shape = [pro](standin::StandinState& state) {
        standin::LinkPageShowcase::apply(state, pro);
    }};
}

/// The link page the stand-in serves.
inline QJsonObject& servedPage(ScreenTestKit& kit) {
    return kit.h.server.state().linkPage;
}
inline QList<QJsonObject>& servedLinks(ScreenTestKit& kit) {
    return kit.h.server.state().links;
}

/// The page as the client decodes it now.
inline LinkPage fetchedPage(ScreenTestKit& kit) {
    const auto out = await(kit.h.api->fetchLinkPage());
    if (!out.ok())
        qFatal("fetching the page failed");
    kit.h.server.clearRequests();
    return *out.value;
}

/// `count` plain links in place of the seeded ones.
inline void giveLinks(ScreenTestKit& kit, int count) {
    QList<QJsonObject>& links = servedLinks(kit);
    links.clear();
    for (int i = 0; i < count; ++i)
        links.append(QJsonObject{{"id", QStringLiteral("lnk_%1").arg(i + 1)},
                                 {"kind", "link"},
                                 {"title", QStringLiteral("Link %1").arg(i + 1)},
                                 {"url", QStringLiteral("https://example.rw/%1").arg(i + 1)},
                                 {"position", i},
                                 {"enabled", true},
                                 {"spotlight", false}});
}

inline const QString kLinks = QStringLiteral("/api/v1/performers/me/links");
inline const QString kPage = QStringLiteral("/api/v1/performers/me/link-page");

} // namespace vundel::testing
