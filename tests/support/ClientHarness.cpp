#include "ClientHarness.h"

#include <QTcpServer>

namespace vundel::testing {

quint16 closedPort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port; once the probe closes, nothing listens there.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

ClientHarness::ClientHarness(standin::StandinOptions options)
    : server(options), cache(scratch.path() + "/api-cache") {
    if (!server.start())
        qFatal("stand-in did not start");
    api = std::make_unique<APIClient>(server.baseUrl(),
                                      AuthClient(server.baseUrl(), "vundel-app", &network),
                                      &network, &store, &cache, std::nullopt);
}

AuthTokens ClientHarness::tokensExpiringIn(qint64 seconds) {
    server.setAccessTokenLifetime(int(seconds));
    const auto issued = server.issueSession();
    return {issued.accessToken, issued.refreshToken,
            QDateTime::currentDateTimeUtc().addSecs(issued.expiresInSeconds)};
}

AuthTokens ClientHarness::signIn(qint64 expiresInSeconds) {
    const AuthTokens tokens = tokensExpiringIn(expiresInSeconds);
    api->setTokens(tokens);
    // Only this session is short: after signIn(5), tokens issued later last 3600 seconds again.
    server.setAccessTokenLifetime(3600);
    return tokens;
}

void ClientHarness::cutSignInService() {
    QUrl dead = server.baseUrl();
    dead.setPort(closedPort());
    api->auth() = AuthClient(dead, "vundel-app", &network);
}

void ClientHarness::routeThrough(const QUrl& base) {
    // The old client's tokens are read before the assignment destroys it; pointers taken from api
    // earlier dangle afterwards.
    api = std::make_unique<APIClient>(base, AuthClient(base, "vundel-app", &network), &network,
                                      &store, &cache, api->tokens());
}

} // namespace vundel::testing
