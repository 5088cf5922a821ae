/*
 * Lookups over one received request: headers match in any case, query names exactly, and the first
 * match wins.
 */
#include "RecordedRequest.h"

#include <QJsonDocument>

namespace vundel::standin {

QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Tells a header sent with an empty value from an absent one, which header() cannot.
bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<QString> RecordedRequest::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// Splits before decoding: "/a%2Fb/c" gives "a/b" and "c". A trailing "/" adds an empty last
// segment.
QStringList RecordedRequest::pathSegments() const {
    const QString encoded = url.path(QUrl::FullyEncoded);
    QStringList segments;
    const auto parts = encoded.split(QLatin1Char('/'));
    for (qsizetype i = 1; i < parts.size(); ++i)
        segments << QUrl::fromPercentEncoding(parts[i].toUtf8());
    return segments;
}

QJsonObject RecordedRequest::jsonBody() const {
    return QJsonDocument::fromJson(body).object();
}

} // namespace vundel::standin
