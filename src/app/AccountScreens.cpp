/*
 * Chooses the account view for a sign-in state and builds it anew on each call. AppWindow passes
 * this function to its RootView; no parent is given here, so whoever receives the widget must take
 * it over.
 */
#include "app/AccountScreens.h"

#include "screens/account/AccountContext.h"
#include "screens/account/AccountDeletedView.h"
#include "screens/account/PendingView.h"
#include "screens/account/RegisterView.h"
#include "screens/account/RejectedView.h"
#include "screens/account/SignInView.h"
#include "screens/account/SuspendedView.h"
#include "screens/account/TermsView.h"

namespace vundel {

QWidget* accountScreenFor(const AppContext& context, const AuthModel::State& state) {
    using Kind = AuthModel::State::Kind;
    const AccountContext account{context.auth, context.cache, {}};
    switch (state.kind()) {
    case Kind::needsRegistration:
        return new RegisterView(account);
    case Kind::needsTerms:
        return new TermsView(account);
    case Kind::pending:
        return new PendingView(account);
    case Kind::rejected:
        return new RejectedView(account);
    case Kind::suspended:
        return new SuspendedView(account);
    case Kind::deleted:
        return new AccountDeletedView(account, state.exportEmail());
    // Signed out shares the fallback: a kind not listed above also ends at sign-in, never at null.
    case Kind::signedOut:
    default:
        return new SignInView(account);
    }
}

} // namespace vundel
