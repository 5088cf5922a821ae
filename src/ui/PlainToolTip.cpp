/*
 * Wraps escaped text in a `pre-wrap` paragraph, so `a<b` shows as typed.
 */
#include "ui/PlainToolTip.h"

namespace vundel {

QString plainToolTip(const QString& text) {
    if (text.isEmpty())
        return {};
    return QStringLiteral("<qt><p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p></qt>");
}

} // namespace vundel
