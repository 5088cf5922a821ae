#pragma once

#include "model/SessionRecords.h"
#include "model/VenueRecords.h"
#include "screens/common/AppContext.h"
#include "screens/common/GoLiveAgain.h"
#include "ui/ScreenLife.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace vundel {

class BalanceCard;
class HeroButtonLabel;
class LoadView;
class ReloadingTask;
class SessionListView;
class StyledLabel;
class LiveStore;
class Router;

/// The home of an account that may go live: the balance with the go-live hero over its lower
/// edge, the QR code card, and the eight newest sessions, each of which can go live again.
class HomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRecentCount = 8;

    struct Hero {
        QString title;
        QString symbol;
        bool yellow = false; // else the hero red
        bool pulsing = false;
        QString help;
    };
    /// The hero for the live session as it is (none, live or paused).
    static Hero heroFor(const std::optional<Session>& liveSession);
    /// The eight newest of every session.
    static QList<Session> recent(QList<Session> sessions);

    explicit HomePage(const AppContext& context, QWidget* parent = nullptr);

    QCoro::Task<void> loadVenues(CancelToken cancel = {});
    void heroClicked();
    void open(const Session& session);
    void goLiveAgain(const Session& session);

    bool reuseBusy() const { return m_reuseBusy; }
    const std::optional<QString>& reuseError() const { return m_alert->message(); }
    const QList<Venue>& venues() const { return m_venues; }
    BalanceCard* balanceCard() const { return m_card; }
    HeroButtonLabel* hero() const { return m_hero; }
    LoadView* sessionsView() const { return m_sessionsView; }
    SessionListView* list() const { return m_list; }
    StyledLabel* emptyLabel() const { return m_empty; }
    QMessageBox* alert() const { return m_alert->box(); }

signals:
    void reuseBusyChanged(bool busy);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showBalance();
    void showSessions();
    void syncHero();
    void setReuseBusy(bool busy);
    static QCoro::Task<void> loadBalance(QPointer<LiveStore> live);
    QCoro::Task<void> reuse(Session session);

    AppContext m_context;
    ScreenLife m_life{this};
    QList<Venue> m_venues;
    bool m_reuseBusy = false;
    std::optional<Session> m_heroSession;

    BalanceCard* m_card;
    HeroButtonLabel* m_hero;
    LoadView* m_sessionsView;
    SessionListView* m_list;
    StyledLabel* m_empty;
    StartFailedAlert* m_alert = new StartFailedAlert(this);
    ReloadingTask* m_balanceTask;
    ReloadingTask* m_venuesTask;
};

} // namespace vundel
