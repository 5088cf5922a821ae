#pragma once

#include <QString>

#include <optional>

namespace vundel::standin {

// Instants as microseconds since the Unix epoch, written the way the service's database
// layer writes them: UTC with "Z", six fraction digits, or none when the fraction is zero.
class WireDate {
public:
    static qint64 nowUsec();
    static QString now();
    static QString format(qint64 usecSinceEpoch);
    // Accepts what a strict ISO 8601 reader accepts: date, "T", time, optional fraction,
    // and a zone ("Z" or an offset). A date alone or a time without zone is refused.
    static std::optional<qint64> parse(const QString& text);

    static constexpr qint64 second = 1'000'000;
    static constexpr qint64 minute = 60 * second;
    static constexpr qint64 hour = 60 * minute;
    static constexpr qint64 day = 24 * hour;
};

} // namespace vundel::standin
