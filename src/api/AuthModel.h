#pragma once

#include "api/APIClient.h"
#include "model/Records.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace vundel {

class DataCache;

/// Which screen the client shows, with the account and profile behind it.
class AuthModel : public QObject {
    Q_OBJECT

public:
    class State {
    public:
        enum class Kind {
            error,
            deleted,
            loading,
            signedOut,
            needsRegistration,
            needsTerms,
            pending,
            rejected,
            suspended,
            ready
        };

        static State error(QString message) { return State(Kind::error, std::move(message)); }
        static State deleted(std::optional<QString> exportEmail) {
            State s(Kind::deleted);
            s.m_exportEmail = std::move(exportEmail);
            return s;
        }
        static State loading() { return State(Kind::loading); }
        static State signedOut() { return State(Kind::signedOut); }
        static State needsRegistration() { return State(Kind::needsRegistration); }
        static State needsTerms() { return State(Kind::needsTerms); }
        static State pending() { return State(Kind::pending); }
        static State rejected() { return State(Kind::rejected); }
        static State suspended() { return State(Kind::suspended); }
        static State ready() { return State(Kind::ready); }

        Kind kind() const { return m_kind; }
        /// The error screen's text.
        const QString& message() const { return m_message; }
        /// Where the data export of a deleted account goes.
        const std::optional<QString>& exportEmail() const { return m_exportEmail; }

        friend bool operator==(const State& a, const State& b) {
            if (a.m_kind != b.m_kind)
                return false;
            if (a.m_kind == Kind::error)
                return a.m_message == b.m_message;
            if (a.m_kind == Kind::deleted)
                return a.m_exportEmail == b.m_exportEmail;
            return true;
        }

    private:
        explicit State(Kind kind, QString message = {})
            : m_kind(kind), m_message(std::move(message)) {}
        Kind m_kind;
        QString m_message;
        std::optional<QString> m_exportEmail;
    };

    /// Reads the cache, never the network. `deviceToken` tells sign-out which
    /// push device to unregister.
    AuthModel(APIClient* api, DataCache* cache, QObject* parent = nullptr);

    APIClient* api() const { return m_api; }
    const State& state() const { return m_state; }
    const std::optional<Account>& account() const { return m_account; }
    const std::optional<Performer>& performer() const { return m_performer; }

    void setState(const State& state);
    void setAccount(const std::optional<Account>& account);
    void setPerformer(const std::optional<Performer>& performer);
    /// Account, profile and state in one step: all three are in place before
    /// any of them notifies, so no handler reads a half-updated model.
    void apply(const std::optional<Account>& account, const std::optional<Performer>& performer,
               const State& state);

    /// The sign-out reset: when the client is still signed out, account and
    /// profile absent and the state signed out. Runs on every change of the
    /// client to signed out, with or without a window.
    void resetAfterSignOut();

    /// The push device token to unregister on sign-out, when one is known.
    void setDeviceTokenSource(std::function<std::optional<QString>()> source) {
        m_deviceToken = std::move(source);
    }

    /// Fetches the account and the profile and derives the state; never fails.
    QCoro::Task<void> reload();
    /// Asks for a sign-in code for the address as typed (the sign-in client
    /// trims, lower-cases and checks it); fails with the request's error.
    QCoro::Task<void> requestCode(QString email);
    /// Verifies the code; fails with the error of the check and changes nothing then.
    QCoro::Task<void> signIn(QString email, QString code);
    /// Signs out locally whatever the service says; never fails.
    QCoro::Task<void> signOut();
    void saveProfileCache();
    /// After a registration, a terms acceptance or a profile save: the new
    /// profile, cached, and the state it leads to when an account is known.
    void applySavedProfile(const Performer& performer);

    static State derivedState(const Account& account, const std::optional<Performer>& performer);

signals:
    void stateChanged();
    void accountChanged();
    void performerChanged();

private:
    QPointer<APIClient> m_api;
    DataCache* m_cache;
    State m_state = State::loading();
    std::optional<Account> m_account;
    std::optional<Performer> m_performer;
    std::function<std::optional<QString>()> m_deviceToken;
};

} // namespace vundel
