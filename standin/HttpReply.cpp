/*
 * Builds replies for the listener to write. Both json() overloads serialize compactly and go
 * through bytes(), error() goes through json(), and noContent() leaves body and content type
 * empty.
 */
#include "HttpReply.h"

#include <QJsonDocument>

namespace vundel::standin {

HttpReply HttpReply::json(const QJsonObject& object, int status) {
    return bytes(QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json", status);
}

HttpReply HttpReply::json(const QJsonArray& array, int status) {
    return bytes(QJsonDocument(array).toJson(QJsonDocument::Compact), "application/json", status);
}

HttpReply HttpReply::error(int status, const QString& code, const QString& message) {
    // For example, 404 with route_not_found gives {"error":{"code":"route_not_found","message":"No
    // route."}}.
    return json(QJsonObject{{"error", QJsonObject{{"code", code}, {"message", message}}}}, status);
}

HttpReply HttpReply::noContent() {
    HttpReply reply;
    reply.status = 204;
    return reply;
}

HttpReply HttpReply::bytes(const QByteArray& body, const QByteArray& contentType, int status) {
    HttpReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

} // namespace vundel::standin
