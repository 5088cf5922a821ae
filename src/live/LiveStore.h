#pragma once

#include "api/Loadable.h"
#include "live/ConsoleSocket.h"
#include "live/EarningsSocket.h"
#include "live/LiveTiming.h"
#include "model/Clock.h"
#include "model/Records.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace vundel {

class APIClient;
class AuthModel;
class Desktop;

using SessionsLoadable = Loadable<QList<Session>>;
using BalanceLoadable = Loadable<Earnings>;

/// What the whole client shows of the performer's live business: the sessions, the balance
/// and the notice of the latest gift. Owns the console socket, which it points at the live
/// session, and the earnings socket; counts the gifts that arrive while the application is
/// in the background and shows the count on the launcher.
class LiveStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(vundel::SessionsLoadable sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(vundel::BalanceLoadable balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(std::optional<vundel::LiveStore::GiftNotice> notice READ notice WRITE setNotice
                   NOTIFY noticeChanged)

public:
    struct GiftNotice {
        QString id;     // the gift's
        QString title;  // "New gift: " and the net amount
        QString detail; // "name: message", or "from name" without a message
        friend bool operator==(const GiftNotice&, const GiftNotice&) = default;
    };

    static GiftNotice noticeFor(const ConsoleTip& gift);

    /// Reads the cache, never the network.
    LiveStore(APIClient* api, Desktop* desktop, const LiveTiming& timing = {},
              QObject* parent = nullptr);
    ~LiveStore() override;

    /// Every assignment notifies, also of an unchanged value.
    const SessionsLoadable& sessions() const { return m_sessions; }
    const BalanceLoadable& balance() const { return m_balance; }
    const std::optional<GiftNotice>& notice() const { return m_notice; }
    /// The banner sets none when tapped.
    void setNotice(std::optional<GiftNotice> notice);

    ConsoleSocket* console() const { return m_console; }
    EarningsSocket* earnings() const { return m_earnings; }
    APIClient* api() const { return m_api; }
    /// The session the console was last told to follow.
    const std::optional<QString>& connectedId() const { return m_connectedId; }
    /// Gifts since the application was last active.
    qint64 unseen() const { return m_unseen; }

    /// The first loaded session that is live, else the first paused one; after a failed
    /// refresh, that of the list loaded before it.
    std::optional<Session> liveSession() const;
    /// The earnings feed's balance while that feed runs and has one, else the loaded
    /// balance: a stopped feed keeps a value nobody updates.
    std::optional<Earnings> currentEarnings() const;

    /// The account whose right to go live picks the earnings feed. Set once.
    void followAccount(AuthModel* auth);
    /// The rule of going live: nothing without a profile; else the profile's own
    /// switch, its category's, or yes.
    std::optional<bool> goLiveAllowed() const;
    /// Accounts that go live follow their gifts on the console of the live session; the
    /// others on the earnings feed. An unknown profile counts as allowed.
    void chooseEarningsFeed();
    /// Either socket shows gifts live.
    bool liveFeedIsActive() const;

    /// Reloads balance and sessions side by side, then points the console at the live
    /// session (or at none). Never fails: failures land in `sessions` and `balance`.
    QCoro::Task<void> refresh();
    QCoro::Task<void> reloadBalance();
    /// The banner for a new gift, its clearing, the background count and a balance reload.
    void showGiftNotice(const ConsoleTip& gift);
    /// Goes live again from an older session: a draft starts itself, anything else is
    /// created anew with its title and venue (and poster, when it had one) and started.
    QCoro::Task<Session> reuse(Session old);
    /// Sign-out: sockets closed, notice and badge cleared, data back to loading.
    void reset();

signals:
    void sessionsChanged();
    void balanceChanged();
    void noticeChanged();
    void liveFeedIsActiveChanged(bool active);
    /// The count of gifts since the app was last active, with the launcher badge.
    void unseenChanged(qint64 unseen);

private:
    void setSessions(SessionsLoadable sessions);
    /// Assigns without announcing it.
    void keepSessions(SessionsLoadable sessions);
    void setBalance(BalanceLoadable balance);
    void followLiveSession();
    /// The balance reload a gift asks for: at most one runs and one waits.
    void reloadBalanceForGift();
    QCoro::Task<void> runGiftReloads();
    void becameActive();
    void onAccountChanged();
    void syncLiveFeedFlag();

    QPointer<APIClient> m_api;
    QPointer<Desktop> m_desktop;
    QPointer<AuthModel> m_auth;
    std::optional<bool> m_lastGoLive;
    bool m_liveFeedActive = false;
    LiveTiming m_timing;
    SessionsLoadable m_sessions = SessionsLoadable::loading();
    // The list of the last answer, for the live session while a refresh has failed.
    QList<Session> m_lastAnswer;
    BalanceLoadable m_balance = BalanceLoadable::loading();
    std::optional<GiftNotice> m_notice;
    ConsoleSocket* m_console = nullptr;
    EarningsSocket* m_earnings = nullptr;
    Timer m_noticeTimer;
    std::optional<QString> m_connectedId;
    qint64 m_unseen = 0;
    // Balance reloads by start order: an answer older than one already applied is dropped.
    quint64 m_balanceStarted = 0;
    quint64 m_balanceApplied = 0;
    bool m_giftReloadRunning = false;
    // The sign-in session a waiting gift reload belongs to.
    std::optional<quint64> m_giftReloadWaiting;
};

} // namespace vundel
