/*
 * Turns date texts into UTC instants and back without a locale or a format string. Parsing first
 * shortens the fraction, then tries one strict grammar with a fraction and one without; a cursor
 * walks the text once per try and must finish exactly at its end. Encoding writes fixed-width
 * fields by hand. Milliseconds survive parsing but not encoding, so a date read and written back
 * can differ from the first text.
 */
#include "model/ApiDate.h"

#include <QDate>

namespace vundel {

namespace {

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Cuts an over-long fraction to three characters. The end of the fraction is
// the first character after the first "." that is neither a digit nor ".";
// without such an end the text is left alone. Only ASCII digits count, so a
// foreign digit is never cut away silently: it ends the fraction and fails.
QString trimFraction(QStringView text) {
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return text.toString();
    qsizetype end = -1;
    for (qsizetype i = dot + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isAsciiDigit(c) && c != u'.') {
            end = i;
            break;
        }
    }
    // Three or fewer characters after the dot need no cut. In "2024-05-01T10:20:30.123456Z" the
    // dot is at 19 and the end at 26, so six characters count; left(23) keeps up to ".123" and
    // mid(26) adds the "Z".
    if (end < 0 || end - dot - 1 < 4)
        return text.toString();
    QString out;
    out.reserve(text.size());
    out.append(text.left(dot + 4));
    out.append(text.mid(end));
    return out;
}

// Moves forward only. A failed digits() leaves the position behind the digits it did accept, so a
// caller has to give up rather than try another reading from there.
class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_pos >= m_text.size())
                return false;
            const char16_t c = m_text[m_pos].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
            ++m_pos;
        }
        return true;
    }
    bool take(char16_t c) {
        if (m_pos < m_text.size() && m_text[m_pos].unicode() == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool peekDigit() const {
        return m_pos < m_text.size() && m_text[m_pos].unicode() >= u'0' &&
               m_text[m_pos].unicode() <= u'9';
    }
    bool atEnd() const { return m_pos == m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

std::optional<Date> parseForm(QStringView text, bool withFraction) {
    Cursor c(text);
    int year, month, day, hour, minute, second;
    if (!c.digits(4, year) || !c.take(u'-') || !c.digits(2, month) || !c.take(u'-') ||
        !c.digits(2, day) || !c.take(u'T') || !c.digits(2, hour) || !c.take(u':') ||
        !c.digits(2, minute) || !c.take(u':') || !c.digits(2, second))
        return std::nullopt;

    int millis = 0;
    if (withFraction) {
        if (!c.take(u'.'))
            return std::nullopt;
        int digitsRead = 0;
        while (digitsRead < 3 && c.peekDigit()) {
            int d;
            c.digits(1, d);
            millis = millis * 10 + d;
            ++digitsRead;
        }
        if (digitsRead == 0)
            return std::nullopt;
        // Scales to milliseconds: ".5" reads as 5 after one digit, and two more rounds make it
        // 500.
        for (int i = digitsRead; i < 3; ++i)
            millis *= 10;
    }

    int offsetSeconds = 0;
    if (!c.take(u'Z')) {
        int sign;
        if (c.take(u'+'))
            sign = 1;
        else if (c.take(u'-'))
            sign = -1;
        else
            return std::nullopt;
        int oh, om;
        if (!c.digits(2, oh))
            return std::nullopt;
        // The colon may be left out, so "+05:30" and "+0530" both give 19800 seconds. The minutes
        // may not: "+05" alone is refused.
        c.take(u':');
        if (!c.digits(2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = sign * (oh * 3600 + om * 60);
    }
    if (!c.atEnd())
        return std::nullopt;

    // The cursor checked only the digit counts; this refuses 30 February, hour 24 and second 60.
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    // Written time minus offset is UTC: 00:30 at +01:00 becomes 23:30 of the day before.
    const qint64 secs = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    QDateTime instant = QDateTime::fromMSecsSinceEpoch(secs * 1000 + millis, Qt::UTC);
    // An offset can push the instant out of the four-digit years that the wire
    // form writes; such a date could never be written back, so it is refused.
    const int utcYear = instant.date().year();
    if (utcYear < 1 || utcYear > 9999)
        return std::nullopt;
    return instant;
}

// Fills the buffer from the right, so 7 with width 2 gives "07". The value must not be negative,
// the width must fit the buffer, and digits beyond the width are lost.
void appendNumber(QByteArray& out, int value, int width) {
    char buf[8];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(buf, width);
}

} // namespace

std::optional<Date> parseAPIDate(QStringView text) {
    const QString trimmed = trimFraction(text);
    // A text can match at most one form: the first demands a "." after the seconds, the second
    // fails on it.
    if (auto d = parseForm(trimmed, true))
        return d;
    return parseForm(trimmed, false);
}

QByteArray encodeAPIDate(const Date& date) {
    const QDateTime utc = date.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    QByteArray out;
    out.reserve(20);
    const int year = d.year();
    // The fixed layout has room for four year digits; other years go through Qt's own ISO form.
    if (year < 0 || year > 9999)
        return utc.toString(Qt::ISODate).toLatin1();
    appendNumber(out, year, 4);
    out.append('-');
    appendNumber(out, d.month(), 2);
    out.append('-');
    appendNumber(out, d.day(), 2);
    out.append('T');
    appendNumber(out, t.hour(), 2);
    out.append(':');
    appendNumber(out, t.minute(), 2);
    out.append(':');
    appendNumber(out, t.second(), 2);
    out.append('Z');
    return out;
}

} // namespace vundel
