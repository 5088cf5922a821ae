// Helper of scripts/idle-wakeups: signs in to the stand-in with its code and keeps the
// session in the keyring under the profile's key, as the app would after a sign-in; with
// --end-active it first ends every live or paused session, so that nothing is live.

#include "api/APIClient.h"
#include "api/AuthClient.h"
#include "api/DataCache.h"
#include "api/KeychainTokenStore.h"
#include "model/BuildSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <QCoroSignal>
#include <QCoroTask>

#include <cstdio>

using namespace vundel;

namespace {

QCoro::Task<void> run(QNetworkAccessManager* network, bool endActive) {
    int status = 0;
    try {
        const QString profile = qEnvironmentVariable("VUNDEL_PROFILE");
        KeychainTokenStore store(QString::fromLatin1(KeychainTokenStore::kKey) +
                                 (profile.isEmpty() ? QString() : u'-' + profile));
        AuthClient auth(settings::authBaseURL(), QString::fromLatin1(settings::kClientId), network);
        const QString email = QStringLiteral("idle@example.rw");
        co_await auth.requestCode(email);
        const QString code = qEnvironmentVariable("VUNDEL_DEMO_CODE", QStringLiteral("123456"));
        const AuthClient::SignedIn signedIn = co_await auth.verifyCode(email, code);
        if (endActive) {
            QTemporaryDir folder;
            DataCache cache(folder.path());
            MemoryTokenStore memory;
            APIClient api(settings::apiBaseURL(), auth, network, &memory, &cache, signedIn.tokens);
            for (const Session& s : co_await api.fetchSessions()) {
                if (s.state == SessionState::live || s.state == SessionState::paused)
                    co_await api.performSessionAction(s.id, SessionAction::end);
            }
        }
        store.saveTokens(signedIn.tokens);
        if (store.isBusy())
            co_await qCoro(&store, &KeychainTokenStore::idle);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idle_session: %s\n", e.what());
        status = 1;
    }
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("end-active"), QStringLiteral("End live and paused sessions.")});
    parser.process(app);
    QNetworkAccessManager network;
    run(&network, parser.isSet(QStringLiteral("end-active")));
    return app.exec();
}
