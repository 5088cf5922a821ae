#include "screens/settings/DateTimeText.h"

#include "model/TextFormatting.h"

#include <QLocale>
#include <QRegularExpression>

namespace vundel {

QString dateTimeText(const Date& date) {
    const QDateTime local = date.toLocalTime();
    // Some locales' short form carries seconds; the shortened time has none.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return dayText(date) + QStringLiteral(", ") + QLocale().toString(local.time(), format);
}

} // namespace vundel
