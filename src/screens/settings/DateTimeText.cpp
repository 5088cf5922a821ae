/*
 * Gives the settings pages their date text through the shared formatter.
 */
#include "screens/settings/DateTimeText.h"

#include "model/TextFormatting.h"

namespace vundel {

QString dateTimeText(const Date& date) {
    return abbreviatedDateTimeText(date);
}

} // namespace vundel
