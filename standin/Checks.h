#pragma once

#include <QJsonObject>
#include <QString>

namespace vundel::standin {

struct RecordedRequest;
class StandinState;

// Refusals shared by several endpoints; each throws an ApiFailure.
class Checks {
public:
    static QJsonObject& performer(StandinState& state);          // 404 performer_not_found
    static void activePerformer(const StandinState& state);      // 403 performer_not_active
    static void premium(const StandinState& state, bool needed); // 403 premium_required
    // A picture upload: 503 media_unavailable, 415, 400 when empty, 413, 422 invalid_image.
    static void imageUpload(const RecordedRequest& request, const StandinState& state);
    [[noreturn]] static void invalid(const QString& message); // 422 validation_failed
    // The text trimmed, between min and max characters long, else 422 naming the field.
    static QString text(const QString& value, const QString& field, int min, int max);
    static bool isWebAddress(const QString& text);
    static QString grouped(qint64 amountMinor); // "1,000 RWF"
};

} // namespace vundel::standin
