#pragma once

#include "screens/account/StatusScreen.h"
#include "ui/ScreenLife.h"

#include <QTimer>

namespace vundel {

/// The registration waits for approval. While shown, the account is checked
/// again every interval; a check that finds it approved, rejected or
/// suspended changes the sign-in state, which replaces this screen.
class PendingView : public StatusScreen {
    Q_OBJECT

public:
    static constexpr int kRecheckIntervalMs = 15000;

    explicit PendingView(const AccountContext& context, QWidget* parent = nullptr,
                         int recheckIntervalMs = kRecheckIntervalMs);

    /// The description's last sentence, for the profile's e-mail when it has one.
    static QString emailSentence(const std::optional<QString>& email);
    int recheckInterval() const { return m_timer.interval(); }
    /// A check is due: the screen is shown and its interval runs.
    bool isRechecking() const { return m_timer.isActive(); }
    /// Checks finished since the screen was made.
    int recheckCount() const { return m_rechecks; }

signals:
    void rechecked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<void> recheck();
    void updateDescription();

    QTimer m_timer;
    int m_round = 0;
    int m_rechecks = 0;
    ScreenLife m_life{this};
};

} // namespace vundel
