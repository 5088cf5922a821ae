/*
 * Fills the shared status screen with the deletion message and one sign-out button, choosing the
 * sentence by whether an export address was given.
 */
#include "screens/account/AccountDeletedView.h"

namespace vundel {

AccountDeletedView::AccountDeletedView(const AccountContext& context,
                                       std::optional<QString> exportEmail, QWidget* parent)
    : StatusScreen(context, QStringLiteral("Your account was deleted"),
                   QStringLiteral("checkmark.circle"), exportSentence(exportEmail), parent) {
    addSignOutAction(QStringLiteral("Done"), true);
}

// Static, since the constructor calls it before the base class exists. An address that is present
// but empty still selects the export sentence.
QString AccountDeletedView::exportSentence(const std::optional<QString>& exportEmail) {
    if (exportEmail)
        return QStringLiteral("We\u2019re emailing a copy of your data to %1 as CSV files. It can "
                              "take a few minutes to arrive.")
            .arg(*exportEmail);
    return QStringLiteral(
        "You can\u2019t use VUNDEL with this account any more. If you didn\u2019t "
        "delete it, contact VUNDEL support.");
}

} // namespace vundel
