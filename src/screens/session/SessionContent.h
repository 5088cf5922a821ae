#pragma once

// The console of one session that is not finished: a draft waiting to start, or a session
// live or paused.

#include "api/APIClient.h"
#include "live/ConsoleCommand.h"
#include "live/ConsoleSocket.h"
#include "live/SnapshotChange.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "screens/session/FeedItem.h"
#include "ui/ScreenLife.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QDialog;

class QStackedWidget;
class QToolButton;
class QHBoxLayout;

namespace vundel {

class AnnounceBar;
class ConsoleSocket;
class ErrorText;
class FeedSection;
class GiftGoalCard;
class GiftsHero;
class HeroButtonLabel;
class LiveHeader;
class LiveStats;
class LiveTitle;
class ScreenVenues;
class StyledLabel;
class WideLabel;

/// Every command goes over the session's console and waits for its acknowledgement; the
/// new state arrives with the console's next snapshot, never set here.
class SessionContent : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    SessionContent(const AppContext& context, const Snapshot& data, ConsoleSocket* console,
                   QWidget* parent = nullptr);
    ~SessionContent() override;

    /// A new snapshot of the same console; `change` says what its frame changed, when known.
    void setData(const Snapshot& data, std::optional<SnapshotChange> change = {});
    /// The session, totals, reactions and blocks of the last snapshot; the feed's lists
    /// live in the feed's model.
    const Snapshot& data() const { return m_data; }
    ConsoleSocket* console() const { return m_console; }

    /// Live or paused, with a console: the live layout and the live title.
    bool isRunning() const;
    bool isBusy() const { return m_inFlight > 0; }
    QString errorMessage() const;

    /// The venue of the session from the performer's venues, when known.
    std::optional<Venue> venue() const;
    /// The venue and the scheduled start, joined by " · ".
    QString subtitle() const;

    /// Sends one command; `then` runs after it was accepted. Does nothing without a console.
    QCoro::Task<void> run(ConsoleCommand command, std::function<void()> then = {});

    // What the tests press and read.
    /// The toolbar's items shown now, in order, by their titles.
    QStringList toolbarItems() const;
    QToolButton* toolbarButton(const QString& title) const;
    LiveTitle* liveTitle() const { return m_liveTitle; }
    QWidget* liveLayout() const { return m_liveLayout; }
    QWidget* draftLayout() const { return m_draftLayout; }
    HeroButtonLabel* startButton() const { return m_start; }
    WideLabel* openAgainButton() const { return m_openAgain; }
    LiveHeader* header() const { return m_header; }
    GiftsHero* hero() const { return m_hero; }
    LiveStats* stats() const { return m_stats; }
    GiftGoalCard* goalCard() const { return m_goal; }
    FeedSection* feed() const { return m_feed; }
    StyledLabel* subtitleLabel() const { return m_subtitle; }
    QMessageBox* endDialog() const { return m_endDialog; }
    QMessageBox* cancelDialog() const { return m_cancelDialog; }
    QDialog* qrSheet() const { return m_qrSheet; }
    QDialog* editSheet() const { return m_editSheet; }
    QDialog* reportSheet() const { return m_reportSheet; }
    const std::optional<FeedItem>& reporting() const { return m_reporting; }
    /// The announce bar, shown while the session is live.
    AnnounceBar* announceBar() const { return m_announce; }

    void showEndDialog();
    void showCancelDialog();
    void showQRSheet();
    void showEditSheet();
    void showReportSheet(const FeedItem& item);

signals:
    void busyChanged(bool busy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildLiveLayout();
    QWidget* buildDraftLayout();
    QToolButton* addTool(const QString& title, const QString& symbol, const QString& help,
                         bool destructive);
    void refresh();
    void refreshElapsed();
    void setError(const std::exception_ptr& error);
    void clearError();
    void beginCommand();
    void endCommand();
    void markActive(bool force);
    /// Keeps the fans and messages counts by what each frame added, so a frame costs the
    /// same however long the session has run; anything else counts afresh.
    void updateCounts(const Snapshot& data, const std::optional<SnapshotChange>& change);

    AppContext m_context;
    Snapshot m_data;
    QPointer<ConsoleSocket> m_console;
    ScreenVenues* m_venues;
    int m_inFlight = 0;
    std::optional<FeedItem> m_reporting;
    QSet<QString> m_fans;
    qint64 m_messageCount = 0;

    QHBoxLayout* m_toolbarLayout = nullptr;
    StyledLabel* m_title = nullptr;
    LiveTitle* m_liveTitle = nullptr;
    QList<QToolButton*> m_tools;
    QToolButton* m_editTool = nullptr;
    QToolButton* m_qrTool = nullptr;
    QToolButton* m_pauseTool = nullptr;
    QToolButton* m_resumeTool = nullptr;
    QToolButton* m_endTool = nullptr;
    QToolButton* m_cancelTool = nullptr;

    QStackedWidget* m_layouts = nullptr;
    QWidget* m_liveLayout = nullptr;
    QWidget* m_draftLayout = nullptr;
    LiveHeader* m_header = nullptr;
    GiftsHero* m_hero = nullptr;
    LiveStats* m_stats = nullptr;
    GiftGoalCard* m_goal = nullptr;
    WideLabel* m_openAgain = nullptr;
    ErrorText* m_liveError = nullptr;
    FeedSection* m_feed = nullptr;
    QWidget* m_announceSlot = nullptr;
    AnnounceBar* m_announce = nullptr;

    StyledLabel* m_subtitle = nullptr;
    ErrorText* m_draftError = nullptr;
    HeroButtonLabel* m_start = nullptr;
    StyledLabel* m_posterCaption = nullptr;

    QPointer<QMessageBox> m_endDialog;
    QPointer<QMessageBox> m_cancelDialog;
    QPointer<QDialog> m_qrSheet;
    QPointer<QDialog> m_editSheet;
    QPointer<QDialog> m_reportSheet;

    QTimer m_elapsedTick;
    ScreenLife m_life{this};
};

} // namespace vundel
