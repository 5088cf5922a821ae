#pragma once

#include "HttpReply.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace vundel::standin {

struct RecordedRequest;

// Method and path patterns of one service. A pattern is a path whose "{}" segments match
// any one non-empty segment and are handed to the handler, percent-decoded, in order.
class RouteTable {
public:
    using Handler = std::function<HttpReply(const RecordedRequest&, const QStringList& params)>;

    void add(const QByteArray& method, const QString& pattern, Handler handler);
    // The handler of the first matching route, or nullptr; params receives the captures.
    const Handler* match(const QByteArray& method, const QStringList& segments,
                         QStringList* params) const;

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    QList<Route> m_routes;
};

} // namespace vundel::standin
