#pragma once

#include "appstate/Preferences.h"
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
class QStackedWidget;
class QVBoxLayout;

namespace vundel {

class ErrorText;
class FittedText;
class HeroButtonLabel;
class StyledLabel;
class Preferences;
class WideLabel;

/// The tray's panel, 330 wide: the live session with its latest gifts and its
/// pause switch, or the balance with "Go live", or a word to sign in; it can
/// open the main window and quit. It works with the main window closed.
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
    QStringList giftRows() const;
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
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillGifts(QVBoxLayout* list, const QList<ConsoleTip>& gifts);

    AppContext m_context;
    QPointer<Preferences> m_preferences;
    std::function<void()> m_openWindow;
    QStackedWidget* m_sections;
    QWidget* m_signedOut;
    QWidget* m_live;
    QWidget* m_noSession;
    StyledLabel* m_liveMark;
    FittedText* m_liveTitle;
    QLabel* m_liveAmount;
    QLabel* m_summary;
    QVBoxLayout* m_liveGifts;
    WideLabel* m_openConsole;
    WideLabel* m_pause;
    QLabel* m_balance;
    HeroButtonLabel* m_goLive;
    QVBoxLayout* m_earningsGifts;
    ErrorText* m_error;
    QPushButton* m_open;
    QPushButton* m_quit;
    bool m_busy = false;
    ScreenLife m_life{this};
};

} // namespace vundel
