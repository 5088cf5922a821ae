/*
 * Turns the body of a request into typed values or an ApiFailure. parse() checks the media type
 * and the syntax and keeps the top object; the accessors then read single members from it without
 * changing it. Absence is decided in one place, present(), and the optional accessors hold the
 * type checks, so the required ones only add the refusal of an absent member. Refusals leave by
 * exception, so a caller that gets a value back has no error to test for.
 */
#include "JsonBody.h"

#include "ApiFailure.h"
#include "RecordedRequest.h"
#include "WireDate.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace vundel::standin {

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw ApiFailure{400, QStringLiteral("invalid_request"), message};
}

QString quoted(const QString& key) {
    return QLatin1Char('"') + key + QLatin1Char('"');
}

} // namespace

JsonBody JsonBody::parse(const RecordedRequest& request) {
    // Parameters and letter case do not count: "Application/JSON; charset=utf-8" is compared as
    // "application/json".
    const QByteArray type = request.header("Content-Type").split(';').first().trimmed().toLower();
    if (type != "application/json")
        throw ApiFailure{415, QStringLiteral("unsupported_media_type"),
                         QStringLiteral("The request body must be sent as application/json.")};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(QStringLiteral("The request body is not valid JSON (%1 at offset %2).")
                   .arg(error.errorString())
                   .arg(error.offset));
    // An array such as [1] gets past the syntax check but has no members to read.
    if (!document.isObject())
        refuse(QStringLiteral("The request body must be a JSON object."));
    return JsonBody(document.object());
}

// Maps null to Undefined, so {"a": null} and {} look the same to the accessors built on it.
// QJsonObject already gives Undefined for a key it does not hold.
QJsonValue JsonBody::present(const QString& key) const {
    const QJsonValue value = m_object.value(key);
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

bool JsonBody::has(const QString& key) const {
    return !present(key).isUndefined();
}

QString JsonBody::requiredString(const QString& key) const {
    if (!has(key))
        refuse(quoted(key) + QStringLiteral(" is required."));
    // Has a value here, since has() and optionalString() ask the same present(). An empty string
    // passes as given.
    return *optionalString(key);
}

std::optional<QString> JsonBody::optionalString(const QString& key) const {
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        refuse(quoted(key) + QStringLiteral(" must be a string."));
    return value.toString();
}

bool JsonBody::requiredBool(const QString& key) const {
    if (!has(key))
        refuse(quoted(key) + QStringLiteral(" is required."));
    return *optionalBool(key);
}

std::optional<bool> JsonBody::optionalBool(const QString& key) const {
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isBool())
        refuse(quoted(key) + QStringLiteral(" must be true or false."));
    return value.toBool();
}

qint64 JsonBody::requiredInteger(const QString& key) const {
    if (!has(key))
        refuse(quoted(key) + QStringLiteral(" is required."));
    return *optionalInteger(key);
}

std::optional<qint64> JsonBody::optionalInteger(const QString& key) const {
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number || std::abs(number) > 9.0e15)
        refuse(quoted(key) + QStringLiteral(" must be a whole number."));
    return value.toInteger();
}

std::optional<double> JsonBody::optionalNumber(const QString& key) const {
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isDouble())
        refuse(quoted(key) + QStringLiteral(" must be a number."));
    return value.toDouble();
}

std::optional<qint64> JsonBody::optionalDate(const QString& key) const {
    const auto text = optionalString(key);
    if (!text)
        return std::nullopt;
    const auto usec = WireDate::parse(*text);
    if (!usec)
        refuse(quoted(key) + QStringLiteral(" must be an ISO 8601 date and time with a zone."));
    return usec;
}

QJsonArray JsonBody::requiredArray(const QString& key) const {
    // An empty list counts as given; only an absent or null member is refused as missing.
    const auto array = optionalArray(key);
    if (!array)
        refuse(quoted(key) + QStringLiteral(" is required."));
    return *array;
}

std::optional<QJsonArray> JsonBody::optionalArray(const QString& key) const {
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        refuse(quoted(key) + QStringLiteral(" must be a list."));
    return value.toArray();
}

// Null is not treated as absent here: a null or missing value fails the type check, and the
// message names it by the caller's text, such as "ids[2]".
QString JsonBody::stringAt(const QJsonValue& value, const QString& what) {
    if (!value.isString())
        refuse(what + QStringLiteral(" must be a string."));
    return value.toString();
}

QJsonObject JsonBody::objectAt(const QJsonValue& value, const QString& what) {
    if (!value.isObject())
        refuse(what + QStringLiteral(" must be an object."));
    return value.toObject();
}

} // namespace vundel::standin
