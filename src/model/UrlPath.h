#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace vundel {

using QueryItems = QList<std::pair<QString, QString>>;

/// An identifier as one path segment: everything outside the unreserved set
/// is percent-encoded, so "/", "?", "#", "%" and spaces cannot change the
/// path. "." and ".." give nothing: they would climb the path; nor does an
/// empty one, which would name another resource ("places//photo").
std::optional<QByteArray> pathSegment(const QString& identifier);

/// `base` with an already encoded absolute path appended (its slashes kept)
/// and, when not empty, the query items, each value percent-encoded.
QUrl appendingPath(const QUrl& base, const QByteArray& encodedPath, const QueryItems& query = {});

} // namespace vundel
