#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

namespace vundel::standin {

// One request as the stand-in received it, for tests to inspect afterwards.
struct RecordedRequest {
    QByteArray method;                                // "GET", "POST", ...
    QString path;                                     // percent-decoded
    QList<std::pair<QString, QString>> query;         // decoded ("+" is a space), in order
    QUrl url;                                         // as received, still encoded
    QList<std::pair<QByteArray, QByteArray>> headers; // as received, in order
    QByteArray body;
    qint64 receivedAtUsec = 0; // microseconds since the epoch

    // First header of that name, compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    std::optional<QString> queryValue(const QString& name) const;
    // The path split at "/" and each segment percent-decoded on its own, so an identifier
    // holding an encoded "/" stays one segment. The leading empty segment is dropped.
    QStringList pathSegments() const;
    // The body read as a JSON object; empty when it is not one.
    QJsonObject jsonBody() const;
};

} // namespace vundel::standin

Q_DECLARE_METATYPE(vundel::standin::RecordedRequest)
