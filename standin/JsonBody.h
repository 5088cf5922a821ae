#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vundel::standin {

struct RecordedRequest;

// A request body read as strictly as the service reads it. Every accessor throws an
// ApiFailure (400 "invalid_request", message naming the member) when the member is missing
// where required or of the wrong JSON type; null counts as absent. Unknown members are
// ignored, as the service ignores them.
class JsonBody {
public:
    // 415 when the Content-Type is not JSON, 400 when the bytes are not one JSON object.
    static JsonBody parse(const RecordedRequest& request);

    bool has(const QString& key) const;
    QString requiredString(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    bool requiredBool(const QString& key) const;
    std::optional<bool> optionalBool(const QString& key) const;
    qint64 requiredInteger(const QString& key) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    std::optional<double> optionalNumber(const QString& key) const;
    std::optional<qint64> optionalDate(const QString& key) const; // microseconds
    QJsonArray requiredArray(const QString& key) const;
    std::optional<QJsonArray> optionalArray(const QString& key) const;

    const QJsonObject& object() const { return m_object; }

    // The same rules for values that are not members of the top object (list elements).
    static QString stringAt(const QJsonValue& value, const QString& what);
    static QJsonObject objectAt(const QJsonValue& value, const QString& what);

private:
    explicit JsonBody(QJsonObject object) : m_object(std::move(object)) {}
    QJsonValue present(const QString& key) const;

    QJsonObject m_object;
};

} // namespace vundel::standin
