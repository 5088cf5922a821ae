/*
 * Assembles the texts of the go-live confirmation.
 */
#include "screens/common/ReuseConfirmation.h"

#include "model/SessionRecords.h"

namespace vundel {

QString reuseConfirmationMessage(const Session& session) {
    QString text = QStringLiteral("Same title");
    // Gives "Same title, poster and venue as last time." or "Same title and venue as last time."
    if (session.posterUrl)
        text += QStringLiteral(", poster");
    text += QStringLiteral(" and venue as last time.");
    return text;
}

QString reuseConfirmationTitle(const QString& placeName) {
    return QStringLiteral("Go live at ") + placeName + QStringLiteral("?");
}

} // namespace vundel
