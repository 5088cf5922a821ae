#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

namespace vundel::standin {

// What goes back on the wire for one request.
struct HttpReply {
    int status = 200;
    QByteArray contentType; // empty: no Content-Type header
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    static HttpReply json(const QJsonObject& object, int status = 200);
    static HttpReply json(const QJsonArray& array, int status = 200);
    static HttpReply error(int status, const QString& code, const QString& message);
    static HttpReply noContent();
    static HttpReply bytes(const QByteArray& body, const QByteArray& contentType, int status = 200);
};

} // namespace vundel::standin
