/*
 * Builds URLs from encoded pieces: pathSegment encodes an identifier, and appendingPath joins path
 * and query to a base as bytes.
 */
#include "model/UrlPath.h"

namespace vundel {

std::optional<QByteArray> pathSegment(const QString& identifier) {
    if (identifier.isEmpty() || identifier == u"." || identifier == u"..")
        return std::nullopt;
    return QUrl::toPercentEncoding(identifier);
}

QUrl appendingPath(const QUrl& base, const QByteArray& encodedPath, const QueryItems& query) {
    QByteArray url = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    // Together with the check below this avoids a doubled or missing slash: "/v1/" and "/places"
    // give "/v1/places".
    while (url.endsWith('/'))
        url.chop(1);
    if (!encodedPath.startsWith('/'))
        url.append('/');
    url.append(encodedPath);
    if (!query.isEmpty()) {
        url.append('?');
        bool first = true;
        for (const auto& [name, value] : query) {
            if (!first)
                url.append('&');
            first = false;
            url.append(QUrl::toPercentEncoding(name));
            url.append('=');
            url.append(QUrl::toPercentEncoding(value));
        }
    }
    // The bytes are already encoded; parsing them as such keeps a "%2F" inside a segment from
    // becoming a separator.
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

} // namespace vundel
