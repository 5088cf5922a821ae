/*
 * Sets up a signed-in client against a test server and hands link page screens what they take. The
 * constructor seeds the served state, signs in, loads the account and then empties the request
 * log, so counts start at zero for the test. linkPage() and links() edit the server's state in
 * place, and page() reads that state back through the client's API.
 */
#pragma once

// A signed-in client against a fresh stand-in whose link page is the full
// showcase (Pro unless asked otherwise), with what the link page screens take.

#include "ClientHarness.h"
#include "LinkPageShowcase.h"
#include "api/AuthModel.h"
#include "appstate/Connectivity.h"
#include "appstate/Router.h"
#include "model/JsonCoder.h"
#include "screens/common/AppContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <memory>

namespace vundel::testing {

struct LinkPageKit {
    explicit LinkPageKit(bool pro = true) {
        // The page is shaped before sign-in, so nothing the client loads can predate it.
        standin::LinkPageShowcase::apply(h.server.state(), pro);
        h.signIn();
        auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
        if (!await(auth->reload()).ok())
            qFatal("reload did not finish");
        h.server.clearRequests();
    }

    // The context borrows the addresses of this kit's members, so the kit has to outlive the
    // screens built from it.
    AppContext context() {
        AppContext c;
        c.auth = auth.get();
        c.router = &router;
        c.connectivity = &connectivity;
        c.cache = &h.cache;
        c.network = &h.network;
        return c;
    }

    QJsonObject& linkPage() { return h.server.state().linkPage; }
    QList<QJsonObject>& links() { return h.server.state().links; }

    /// The page as the client decodes it now.
    LinkPage page() {
        const auto out = await(h.api->fetchLinkPage());
        if (!out.ok())
            qFatal("fetching the page failed");
        // The fetch is itself recorded. Clearing drops it along with everything earlier, so take
        // counts before calling page().
        h.server.clearRequests();
        return *out.value;
    }

    /// `count` plain links in place of the seeded ones.
    void giveLinks(int count) {
        links().clear();
        // Ids count from 1 and positions from 0: giveLinks(2) leaves lnk_1 at position 0 and lnk_2
        // at position 1.
        for (int i = 0; i < count; ++i)
            links().append(QJsonObject{{"id", QStringLiteral("lnk_%1").arg(i + 1)},
                                       {"kind", "link"},
                                       {"title", QStringLiteral("Link %1").arg(i + 1)},
                                       {"url", QStringLiteral("https://example.rw/%1").arg(i + 1)},
                                       {"position", i},
                                       {"enabled", true},
                                       {"spotlight", false}});
    }

    int count(const QByteArray& method, const QString& path) const {
        return h.requestCount(method, path);
    }
    QList<standin::RecordedRequest> requests(const QByteArray& method, const QString& path) const {
        return h.server.requestsTo(method, path);
    }

    ClientHarness h;
    // Declared after h and therefore destroyed before it, as it is built on h's API and cache.
    std::unique_ptr<AuthModel> auth;
    Router router;
    Connectivity connectivity{false};
};

inline const QString kLinks = QStringLiteral("/api/v1/performers/me/links");
inline const QString kPage = QStringLiteral("/api/v1/performers/me/link-page");

} // namespace vundel::testing
