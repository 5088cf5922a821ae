/*
 * Turns amounts, dates, durations, names, phone numbers and codes into display text. The date
 * format functions take the locale's own pattern and edit it with regular expressions; the
 * matching text functions apply the result to local time. Phone formatting and masking reduce the
 * input to its number characters and share groupDigits, while name masking and code display count
 * graphemes so that a combined character is not split.
 */
#include "model/TextFormatting.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <utility>

namespace vundel {

namespace {

const QChar kBullet(0x2022);
const QString kEmDash(QChar(0x2014));

const QLocale& amountLocale() {
    static const QLocale locale(QStringLiteral("en_RW"));
    return locale;
}

QList<QChar> numericCharacters(const QString& text) {
    QList<QChar> digits;
    for (const QChar c : text) {
        if (c.isNumber())
            digits.push_back(c);
    }
    return digits;
}

// User-perceived characters: a letter with its accents, a flag, an emoji.
QStringList graphemes(const QString& text) {
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each step cuts the slice since the previous boundary; empty text has no next boundary and
    // gives an empty list.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out.push_back(text.mid(start, end - start));
        start = end;
    }
    return out;
}

} // namespace

bool isActive(SessionState state) {
    return state == SessionState::live || state == SessionState::paused;
}

// The amount is printed as it stands, with no division: 1500 becomes "1,500 RWF".
QString formatRWF(qint64 amountMinor) {
    QString text = amountLocale().toString(amountMinor);
    if (text.isEmpty())
        text = QString::number(amountMinor);
    return text + QStringLiteral(" RWF");
}

QString dayText(const std::optional<Date>& date) {
    if (!date)
        return kEmDash;
    return QLocale().toString(date->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

QString shortTimeFormat(const QLocale& locale) {
    // Some locales' short form (the C locale's among them) carries seconds.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format;
}

QString abbreviatedDateFormat(const QLocale& locale) {
    // Qt has no abbreviated style: the long one without its weekday, the month shortened.
    static const QRegularExpression leadingWeekday(QStringLiteral("^dddd[\\s,\u060C]*"));
    // Catches a weekday that is not at the start, along with the separators before it: "d MMMM
    // yyyy, dddd" becomes "d MMMM yyyy".
    static const QRegularExpression weekday(QStringLiteral("[\\s,\u060C]*dddd"));
    // The look-arounds demand exactly four Ms, so "MMM" and longer runs stay.
    static const QRegularExpression month(QStringLiteral("(?<!M)MMMM(?!M)"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(leadingWeekday);
    format.remove(weekday);
    format.replace(month, QStringLiteral("MMM"));
    return format.trimmed();
}

QString abbreviatedDateTimeFormat(const QLocale& locale) {
    return abbreviatedDateFormat(locale) + QStringLiteral(", ") + shortTimeFormat(locale);
}

QString shortTimeText(const Date& date, const QLocale& locale) {
    return locale.toString(date.toLocalTime().time(), shortTimeFormat(locale));
}

QString abbreviatedDateTimeText(const Date& date, const QLocale& locale) {
    return locale.toString(date.toLocalTime(), abbreviatedDateTimeFormat(locale));
}

QString formatDuration(const std::optional<Date>& start, const std::optional<Date>& end,
                       const Date& now) {
    if (!start)
        return kEmDash;
    const Date finish = end.value_or(now);
    const qint64 seconds = start->secsTo(finish);
    // A start later than the finish gives 0 rather than a negative length; 7500 seconds give 125
    // minutes, shown as "2 h 5 min".
    const qint64 minutes = std::max<qint64>(0, seconds / 60);
    if (minutes >= 60)
        return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
    return QStringLiteral("%1 min").arg(minutes);
}

QString relativeDayText(const Date& date, const Date& now) {
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    // Both days are taken in local time, so 23:50 seen at 00:10 is "Yesterday" although only 20
    // minutes have passed.
    const QDate today = now.toLocalTime().date();
    const QLocale locale;
    if (day == today)
        return shortTimeText(date, locale);
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    const qint64 days = day.daysTo(today);
    // Six days back still gets a weekday name; seven days back would repeat today's, so the date
    // is shown instead.
    if (days < 7)
        return locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
    return locale.toString(day, QLocale::ShortFormat);
}

bool isValidMobileNumber(const QString& text) {
    QString compact;
    for (const QChar c : text) {
        if (!c.isSpace())
            compact.append(c);
    }
    // White space is gone by now, so the anchors span the whole number.
    static const QRegularExpression pattern(QStringLiteral("^(?:\\+?250|0)7[0-9]{8}$"));
    return pattern.match(compact).hasMatch();
}

std::optional<QString> groupDigits(const QList<QChar>& characters) {
    if (characters.size() != 12)
        return std::nullopt;
    QString out;
    for (qsizetype i = 0; i < 12; ++i) {
        if (i > 0 && i % 3 == 0)
            out.append(u' ');
        out.append(characters[i]);
    }
    return out;
}

// Twelve number characters are grouped and signs such as "+" dropped; with another count, like the
// ten of a number starting with "0", the input comes back untouched.
QString formatPhone(const QString& text) {
    return groupDigits(numericCharacters(text)).value_or(text);
}

QString maskName(const QString& text) {
    // Every run of white space, Unicode's included (no-break space, em space).
    QStringList words;
    QString current;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                words.push_back(std::exchange(current, QString()));
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        words.push_back(current);
    QStringList masked;
    for (const QString& word : words) {
        const QStringList characters = graphemes(word);
        // Words of up to three characters get two bullets and those of nine or more get eight, so
        // the bullets do not give away very short or long lengths.
        const qsizetype bullets = std::clamp<qsizetype>(characters.size() - 1, 2, 8);
        masked.push_back(characters.value(0) + QString(bullets, kBullet));
    }
    return masked.join(u' ');
}

QString maskPhone(const QString& text) {
    const QList<QChar> digits = numericCharacters(text);
    if (digits.size() < 7)
        return QString(6, kBullet);
    QList<QChar> masked(digits.begin(), digits.begin() + 5);
    // Starting at 7 accounts for the five leading and two trailing digits that are kept, so the
    // length is unchanged: twelve digits give 5 shown, 5 bullets and 2 shown, which groupDigits
    // accepts.
    for (qsizetype i = 7; i < digits.size(); ++i)
        masked.push_back(kBullet);
    masked.push_back(digits[digits.size() - 2]);
    masked.push_back(digits[digits.size() - 1]);
    if (auto grouped = groupDigits(masked))
        return *grouped;
    return QString(masked.constData(), masked.size());
}

QString displayedBusinessCode(const QString& code) {
    const QStringList characters = graphemes(code);
    if (characters.size() != 6)
        return code;
    return characters.mid(0, 3).join(QString()) + u' ' + characters.mid(3).join(QString());
}

QString trimmedSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace vundel
