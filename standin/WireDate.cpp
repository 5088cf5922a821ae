/*
 * Converts between microsecond counts since the Unix epoch and ISO 8601 text, with QDateTime doing
 * the calendar work and integer arithmetic the fraction. Output is in UTC; an offset in the input
 * is subtracted, so both directions meet in the same count.
 */
#include "WireDate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <chrono>

namespace vundel::standin {

qint64 WireDate::nowUsec() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QString WireDate::now() {
    return format(nowUsec());
}

QString WireDate::format(qint64 usecSinceEpoch) {
    // Division truncates toward zero, so a negative remainder moves the instant to the second
    // below: -1 gives 0 and -1, then -1 and 999999, written 1969-12-31T23:59:59.999999Z.
    qint64 seconds = usecSinceEpoch / second;
    qint64 fraction = usecSinceEpoch % second;
    if (fraction < 0) {
        fraction += second;
        --seconds;
    }
    QString text = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
                       .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (fraction != 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}

std::optional<qint64> WireDate::parse(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?"
                       "(Z|([+-])(\\d{2}):?(\\d{2}))$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (m.captured(8) != QLatin1String("Z")) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        if (hours > 18 || minutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" gives -19800, and subtracting that
        // adds the time back to reach UTC.
        offsetSeconds =
            (hours * 3600 + minutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime local(date, time, QTimeZone::utc());
    const qint64 seconds = local.toSecsSinceEpoch() - offsetSeconds;
    // Padding and cutting leaves six digits: "5" becomes 500000, "123456789" becomes 123456
    // without rounding.
    const QString digits = (m.captured(7) + QStringLiteral("000000")).left(6);
    return seconds * second + digits.toLongLong();
}

} // namespace vundel::standin
