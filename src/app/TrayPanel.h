#pragma once

#include "appstate/Preferences.h"
#include "model/Clock.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vundel {

class ActivityRowView;
class ErrorText;
class FittedText;
class HeroButtonLabel;
class LiveTitle;
class NumberRoll;
class StyledLabel;
class Preferences;
class WideLabel;

/// The tray's panel, 330 wide: the live session with its latest gifts and its
/// pause switch, or the balance with "Go live", or a word to sign in; it can
/// open the main window and quit. It works with the main window closed. A popup
/// without a title bar that hides when it loses the focus; while hidden it does
/// nothing, and it reads the live state again when it opens.
class TrayPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    enum class Section { signedOut, live, noSession };

    TrayPanel(const AppContext& context, Preferences* preferences, std::function<void()> openWindow,
              QWidget* parent = nullptr);

    /// "•••••• RWF" when hidden, "—" with no earnings, else the available amount.
    static QString balanceText(bool hide, const std::optional<Earnings>& earnings);
    /// "3 gifts · 1 h 5 min": the gift count, and the time since the start when known.
    static QString summaryLine(const std::optional<Snapshot>& snapshot, const Session& session,
                               const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// The last four of `tips`, the last one first.
    static QList<ConsoleTip> recentTips(const QList<ConsoleTip>& tips);

    Section section() const;
    // What is shown, for the tests.
    QString liveAmountText() const;
    QString summaryText() const;
    QString balanceShown() const;
    /// "name: message" (or the name alone) of each gift row shown, top first.
    QStringList giftRows() const;
    /// The amount of each gift row shown, as drawn ("+" and the net amount).
    QStringList giftAmounts() const;
    LiveTitle* liveTitle() const { return m_liveTitle; }
    /// The live amount's count towards the console's total.
    NumberRoll* liveAmountRoll() const { return m_liveRoll; }
    /// The page of the current section; only it takes room in the panel.
    QWidget* currentPage() const;
    /// How often the panel brought what it shows up to date, for tests.
    int refreshCount() const { return m_refreshes; }
    /// Hidden because it lost the focus, and how long ago.
    bool hidByFocusLoss(qint64 withinMs) const;
    QPushButton* pauseButton() const;
    QAbstractButton* goLiveButton() const;
    QPushButton* openConsoleButton() const;
    QPushButton* openButton() const;
    QPushButton* quitButton() const;
    bool isBusy() const { return m_busy; }
    QString errorShown() const;

    void openMainWindow();
    void openConsole(const Session& session);
    void goLive();
    /// Sends pause (or resume, when `paused`) and waits for the console to accept it.
    QCoro::Task<void> setPaused(bool paused);

public slots:
    /// Brings what is shown up to date; while hidden only notes that it is out of date.
    void refresh();

public:
    /// Up to date and measured before it is placed and shown.
    void prepareToShow();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void bringUpToDate();
    /// The accessors show what an open panel would show.
    void catchUp() const;
    void showGifts(const QList<ActivityRowView*>& rows, const QList<ConsoleTip>& gifts);
    void showPage(QWidget* page);
    QList<ActivityRowView*> makeGiftRows(QVBoxLayout* list, QWidget* parent);

    AppContext m_context;
    QPointer<Preferences> m_preferences;
    std::function<void()> m_openWindow;
    QWidget* m_signedOut;
    QWidget* m_live;
    QWidget* m_noSession;
    LiveTitle* m_liveTitle;
    FittedText* m_liveAmount;
    NumberRoll* m_liveRoll;
    std::optional<QString> m_rolledSession; // whose console's total the roll holds
    QLabel* m_summary;
    QList<ActivityRowView*> m_liveGifts;
    WideLabel* m_openConsole;
    WideLabel* m_pause;
    FittedText* m_balance;
    HeroButtonLabel* m_goLive;
    QList<ActivityRowView*> m_earningsGifts;
    ErrorText* m_error;
    QPushButton* m_open;
    QPushButton* m_quit;
    bool m_busy = false;
    bool m_stale = true;
    bool m_wasActive = false;
    int m_refreshes = 0;
    std::optional<Clock::TimePoint> m_focusLost;
    ScreenLife m_life{this};
};

} // namespace vundel
