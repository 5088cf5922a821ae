#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace vundel {

/// Every date of the system is an instant; it is kept in UTC.
using Date = QDateTime;

/// Reads an ISO 8601 date-time as the service writes it: "Z" or a numeric
/// offset (with or without a colon), with or without a fraction of seconds.
/// A fraction of four or more digits is cut to milliseconds first.
std::optional<Date> parseAPIDate(QStringView text);

/// The wire form: whole seconds in UTC with "Z"; the fraction is dropped, not rounded.
QByteArray encodeAPIDate(const Date& date);

} // namespace vundel
