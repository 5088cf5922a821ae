/*
 * Builds a status screen with fixed texts for an account that was turned down; the constructor
 * then adds the support and sign-out buttons through the shared base class.
 */
#include "screens/account/RejectedView.h"

namespace vundel {

RejectedView::RejectedView(const AccountContext& context, QWidget* parent)
    : StatusScreen(context, QStringLiteral("Your account wasn\u2019t approved"),
                   QStringLiteral("xmark.circle"),
                   QStringLiteral("You can\u2019t go live on VUNDEL with this account. If you "
                                  "think this is a mistake, contact support."),
                   parent) {
    addStatusActions();
}

} // namespace vundel
