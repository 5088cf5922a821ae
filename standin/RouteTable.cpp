/*
 * Keeps routes as lists of path segments and tries them in the order they were added, so the
 * earlier of two matching routes wins.
 */
#include "RouteTable.h"

namespace vundel::standin {

void RouteTable::add(const QByteArray& method, const QString& pattern, Handler handler) {
    QStringList segments = pattern.split(QLatin1Char('/'));
    // "/a/{}" splits into "", "a" and "{}"; dropping the empty first piece leaves two segments, so
    // a pattern must start with a slash.
    segments.removeFirst();
    m_routes.append(Route{method, segments, std::move(handler)});
}

const RouteTable::Handler* RouteTable::match(const QByteArray& method, const QStringList& segments,
                                             QStringList* params) const {
    for (const Route& route : m_routes) {
        if (route.method != method || route.segments.size() != segments.size())
            continue;
        QStringList captured;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i) {
            if (route.segments[i] == QLatin1String("{}")) {
                matches = !segments[i].isEmpty();
                captured << segments[i];
            } else {
                matches = route.segments[i] == segments[i];
            }
        }
        if (matches) {
            *params = captured;
            return &route.handler;
        }
    }
    return nullptr;
}

} // namespace vundel::standin
