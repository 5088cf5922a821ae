#pragma once

// A signed-in (or signed-out) client against a fresh stand-in, with the
// sign-in model and what the account screens are built with.

#include "ClientHarness.h"
#include "api/AuthModel.h"
#include "screens/account/AccountContext.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace vundel::testing {

struct AccountKit {
    enum class Start { signedOut, signedIn };

    explicit AccountKit(Start start = Start::signedIn,
                        standin::Fixture::Kind fixture = standin::Fixture::Kind::activePerformer) {
        if (fixture != standin::Fixture::Kind::activePerformer)
            h.server.resetState(fixture);
        if (start == Start::signedIn)
            h.signIn();
        auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
        if (start == Start::signedIn && !await(auth->reload()).ok())
            qFatal("reload did not finish");
        h.server.clearRequests();
    }

    AccountContext context() {
        AccountContext c;
        c.auth = auth.get();
        c.cache = &h.cache;
        c.openUrl = [this](const QUrl& url) { opened.append(url); };
        return c;
    }

    /// Reshapes the stand-in's profile and reloads the model from it.
    void reshapePerformer(const QString& key, const QJsonValue& value) {
        h.server.state().performer->insert(key, value);
        if (!await(auth->reload()).ok())
            qFatal("reload did not finish");
        h.server.clearRequests();
    }

    ClientHarness h;
    std::unique_ptr<AuthModel> auth;
    QList<QUrl> opened;
};

} // namespace vundel::testing
