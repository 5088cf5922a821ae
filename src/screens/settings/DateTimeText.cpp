#include "screens/settings/DateTimeText.h"

#include "model/TextFormatting.h"

#include <QLocale>

namespace vundel {

QString dateTimeText(const Date& date) {
    const QDateTime local = date.toLocalTime();
    return dayText(date) + QStringLiteral(", ") +
           QLocale().toString(local.time(), QLocale::ShortFormat);
}

} // namespace vundel
