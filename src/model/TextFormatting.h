#pragma once

// Money, days, durations and private details, in one form for every screen.

#include "model/ApiDate.h"
#include "model/Enums.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace vundel {

/// Running: live or paused.
bool isActive(SessionState state);

/// "1,234,567 RWF": grouped as in "en_RW", no fraction digits.
QString formatRWF(qint64 amountMinor);

/// "5 Mar 2025" in the user's language; "—" for no date.
QString dayText(const std::optional<Date>& date);

/// The time of day in the locale's short form, never with seconds ("15:52", "3:52 PM").
QString shortTimeText(const Date& date, const QLocale& locale = QLocale());
/// The abbreviated date and the shortened time in the locale's order: "5 Jan 2025, 15:52",
/// "Jan 5, 2025, 3:52 PM", "5 janv. 2025, 15:52".
QString abbreviatedDateTimeText(const Date& date, const QLocale& locale = QLocale());
/// The formats behind them: the locale's long date without the weekday and with the month
/// abbreviated; its short time without seconds; both together, as date and time pickers show
/// them.
QString abbreviatedDateFormat(const QLocale& locale);
QString shortTimeFormat(const QLocale& locale);
QString abbreviatedDateTimeFormat(const QLocale& locale = QLocale());

/// "2 h 5 min", "59 min"; "—" without a start; measured up to now without an end.
QString formatDuration(const std::optional<Date>& start, const std::optional<Date>& end,
                       const Date& now = QDateTime::currentDateTimeUtc());

/// Today's time, "Yesterday", a weekday within the week, else the numeric date.
QString relativeDayText(const Date& date, const Date& now = QDateTime::currentDateTime());

/// A Rwandan mobile number: "250" (optionally "+250") or "0", then "7" and eight digits,
/// white space anywhere ignored.
bool isValidMobileNumber(const QString& text);

/// Twelve characters as four groups of three, else nothing.
std::optional<QString> groupDigits(const QList<QChar>& characters);
QString formatPhone(const QString& text);
QString maskName(const QString& text);
QString maskPhone(const QString& text);

/// A six-character business code as "AB1 2CD"; any other length unchanged.
QString displayedBusinessCode(const QString& code);

/// Trims spaces and tabs only.
QString trimmedSpacesAndTabs(const QString& text);

} // namespace vundel
