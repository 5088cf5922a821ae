#include "AccountScreens.h"

#include "AccountContext.h"
#include "AccountDeletedView.h"
#include "PendingView.h"
#include "RegisterView.h"
#include "RejectedView.h"
#include "SignInView.h"
#include "SuspendedView.h"
#include "TermsView.h"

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
    case Kind::signedOut:
    default:
        return new SignInView(account);
    }
}

} // namespace vundel
