/*
 * Keeps the account, the profile and the screen state in step with the API client's session. The
 * constructor starts from the cache, a reload replaces that with fetched records, and one function
 * derives the state from both. Changes are announced by signals, and only when a value really
 * differs. The coroutines can outlast the model or the client, so they hold guarded pointers and
 * test them after waiting.
 */
#include "api/AuthModel.h"

#include "api/DataCache.h"
#include "model/TextFormatting.h"

using namespace Qt::StringLiterals;

namespace vundel {

AuthModel::AuthModel(APIClient* api, DataCache* cache, QObject* parent)
    : QObject(parent), m_api(api), m_cache(cache) {
    connect(api, &APIClient::isSignedInChanged, this, [this](bool signedIn) {
        if (!signedIn)
            resetAfterSignOut();
    });
    // Without a session the cache is not read at all.
    if (!api->isSignedIn()) {
        m_state = State::signedOut();
        return;
    }
    // If either record is missing, the state keeps its initial value, loading, until a reload
    // settles it.
    const auto account = cache->read<Account>(u"account"_s);
    if (!account)
        return;
    const auto performer = cache->read<Performer>(u"performer"_s);
    // The account alone is not installed: both or nothing.
    if (!performer)
        return;
    m_account = account;
    m_performer = performer;
    m_state = derivedState(*account, performer);
}

void AuthModel::setState(const State& state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void AuthModel::setAccount(const std::optional<Account>& account) {
    if (m_account == account)
        return;
    m_account = account;
    emit accountChanged();
}

void AuthModel::setPerformer(const std::optional<Performer>& performer) {
    if (m_performer == performer)
        return;
    m_performer = performer;
    emit performerChanged();
}

void AuthModel::apply(const std::optional<Account>& account,
                      const std::optional<Performer>& performer, const State& state) {
    // The comparisons must come before the assignments; afterwards old and new would be equal and
    // no signal would be sent.
    const bool accountMoved = m_account != account;
    const bool performerMoved = m_performer != performer;
    const bool stateMoved = !(m_state == state);
    m_account = account;
    m_performer = performer;
    m_state = state;
    if (accountMoved)
        emit accountChanged();
    if (performerMoved)
        emit performerChanged();
    if (stateMoved)
        emit stateChanged();
}

void AuthModel::resetAfterSignOut() {
    if (!m_api || m_api->isSignedIn())
        return;
    apply(std::nullopt, std::nullopt, State::signedOut());
}

AuthModel::State AuthModel::derivedState(const Account& account,
                                         const std::optional<Performer>& performer) {
    if (!performer)
        return State::needsRegistration();
    // The profile's status is judged before the account's roles: a pending performer who lacks the
    // role is shown as pending, not suspended. Statuses that are not listed go on to the role and
    // terms checks.
    switch (performer->status) {
    case PerformerStatus::pending:
        return State::pending();
    case PerformerStatus::suspended:
        return State::suspended();
    case PerformerStatus::rejected:
        return State::rejected();
    default:
        break;
    }
    if (!account.roles.contains(Role::performer))
        return State::suspended();
    return performer->terms.acceptanceRequired ? State::needsTerms() : State::ready();
}

void AuthModel::saveProfileCache() {
    // Writing both or neither matches the constructor, which ignores a lone record.
    if (!m_account || !m_performer)
        return;
    m_cache->write(u"account"_s, *m_account);
    m_cache->write(u"performer"_s, *m_performer);
}

void AuthModel::applySavedProfile(const Performer& performer) {
    // Without an account no state can be derived, so the current one stays and the save that
    // follows writes nothing.
    apply(m_account, performer, m_account ? derivedState(*m_account, performer) : m_state);
    saveProfileCache();
}

QCoro::Task<void> AuthModel::reload() {
    QPointer<AuthModel> self(this);
    QPointer<APIClient> api = m_api;
    if (!api || !api->isSignedIn()) {
        apply(std::nullopt, std::nullopt, State::signedOut());
        co_return;
    }
    // A deleted account's screen stays up (with its export address) while
    // the service is asked again.
    if (!m_account && m_state.kind() != State::Kind::deleted)
        setState(State::loading());

    // An answer for a session that has since been cleared is dropped.
    const quint64 generation = api->sessionGeneration();
    std::optional<Account> account;
    std::optional<Performer> performer;
    std::exception_ptr error;
    // The exception is kept rather than handled at once, because the checks below must first show
    // that the model still exists and the session is the same. The fetches run one after the
    // other, and if the second fails the first result is dropped too.
    try {
        account = co_await api->fetchAccount();
        performer = co_await api->fetchPerformerIfRegistered();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !api)
        co_return;
    if (api->sessionGeneration() != generation) {
        // The session ended meanwhile (perhaps by this very reload's refused
        // token). Nothing fetched is applied; a newer session decides alone.
        if (!api->isSignedIn()) {
            apply(std::nullopt, std::nullopt, State::signedOut());
        }
        co_return;
    }

    if (!error) {
        // No error means the account was fetched. The performer may still be absent, which leads
        // to the registration screen and leaves the cache unwritten.
        apply(account, performer, derivedState(*account, performer));
        saveProfileCache();
        co_return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const APIError& e) {
        if (e.status() == 401) {
            apply(std::nullopt, std::nullopt, State::signedOut());
        } else if (e.code() == u"account_deleted") {
            // A deleted state already shown is reused, since a new one would lose its export
            // address.
            apply(std::nullopt, std::nullopt,
                  m_state.kind() == State::Kind::deleted ? m_state : State::deleted(std::nullopt));
        } else if (e.status() == 0 && m_account) {
            // Offline: what is on screen stays.
        } else {
            setState(State::error(e.message()));
        }
    } catch (const Cancellation&) {
    } catch (...) {
        // This covers exceptions of other types; a cancellation, caught just above, leaves the
        // state as it was.
        setState(State::error(messages::kCantReach));
    }
}

QCoro::Task<void> AuthModel::requestCode(QString email) {
    QPointer<APIClient> api = m_api;
    if (!api)
        co_return;
    // The local copy lives in the coroutine frame, so it lasts until the request has finished even
    // if the API client goes away.
    const AuthClient auth = api->auth();
    co_await auth.requestCode(email);
}

QCoro::Task<void> AuthModel::signIn(QString email, QString code) {
    QPointer<AuthModel> self(this);
    QPointer<APIClient> api = m_api;
    if (!api)
        co_return;
    const AuthClient auth = api->auth();
    // A refused code throws here, before tokens or cache are touched.
    const AuthClient::SignedIn signedIn = co_await auth.verifyCode(email, code);
    if (!self || !api)
        co_return;
    // The tokens must be set before the reload, which would otherwise find no session and sign
    // out.
    api->setTokens(signedIn.tokens);
    m_cache->write(u"sign-in-email"_s, trimmedSpacesAndTabs(email));
    co_await reload();
}

QCoro::Task<void> AuthModel::signOut() {
    QPointer<AuthModel> self(this);
    QPointer<APIClient> api = m_api;
    if (api) {
        // The device is unregistered first, while the session is still in place. A failure is
        // swallowed so that it cannot stop the sign-out.
        if (const std::optional<QString> device = m_deviceToken ? m_deviceToken() : std::nullopt) {
            try {
                co_await api->unregisterPushDevice(*device);
            } catch (...) {
            }
        }
    }
    if (api) {
        // The refresh token and the sign-in client are copied before the session is cleared,
        // because the logout request needs them afterwards. Clearing comes first so that a slow or
        // failed request does not delay the local sign-out.
        const std::optional<QString> refreshToken =
            api->tokens() ? std::optional(api->tokens()->refreshToken) : std::nullopt;
        const AuthClient auth = api->auth();
        api->clearSession();
        if (refreshToken) {
            try {
                co_await auth.logout(*refreshToken);
            } catch (...) {
            }
        }
    }
    if (!self)
        co_return;
    // If the client's signal has already reset the model, nothing differs and no signal is sent
    // again.
    apply(std::nullopt, std::nullopt, State::signedOut());
}

} // namespace vundel
