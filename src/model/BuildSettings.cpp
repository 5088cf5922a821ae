/*
 * Supplies the root addresses the program talks to and the web pages below them. Each root is
 * resolved once, from the environment or the built-in default, and kept in a function-local
 * static, so a later change of the variable has no effect.
 */
#include "model/BuildSettings.h"

#include "model/Logging.h"
#include "model/UrlPath.h"

#include <QtGlobal>

namespace vundel::settings {

namespace {

// An unset and an empty variable both select the default. A bad value is warned about but still
// returned, so callers can receive an invalid or relative URL.
QUrl fromEnvironment(const char* name, const char* builtIn) {
    const QByteArray value = qgetenv(name);
    const QUrl url(QString::fromUtf8(value.isEmpty() ? QByteArray(builtIn) : value));
    // The value itself stays out of the log: it may carry a user name and password.
    if (!url.isValid() || url.isRelative())
        qCWarning(lcModel, "%s is not an absolute URL", name);
    return url;
}

} // namespace

QUrl apiBaseURL() {
    static const QUrl url = fromEnvironment("VUNDEL_API_BASE_URL", VUNDEL_API_BASE_URL_DEFAULT);
    return url;
}

QUrl authBaseURL() {
    static const QUrl url = fromEnvironment("VUNDEL_AUTH_BASE_URL", VUNDEL_AUTH_BASE_URL_DEFAULT);
    return url;
}

QUrl webBaseURL() {
    static const QUrl url = fromEnvironment("VUNDEL_WEB_BASE_URL", VUNDEL_WEB_BASE_URL_DEFAULT);
    return url;
}

QUrl mapsBaseURL() {
    static const QUrl url = fromEnvironment("VUNDEL_MAPS_BASE_URL", VUNDEL_MAPS_BASE_URL_DEFAULT);
    return url;
}

QUrl privacyPageURL() {
    return appendingPath(webBaseURL(), "/privacy");
}

QUrl supportPageURL() {
    return appendingPath(webBaseURL(), "/support");
}

} // namespace vundel::settings
