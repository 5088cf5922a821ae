/*
 * Fills the shared status panel with the texts for a paused account, then adds the support and
 * sign-out buttons once the base class has built that panel.
 */
#include "screens/account/SuspendedView.h"

namespace vundel {

SuspendedView::SuspendedView(const AccountContext& context, QWidget* parent)
    : StatusScreen(context, QStringLiteral("Your business account is paused"),
                   QStringLiteral("pause.circle"),
                   QStringLiteral("You can\u2019t go live while your account is suspended. If you "
                                  "think this is a mistake, contact support."),
                   parent) {
    addStatusActions();
}

} // namespace vundel
