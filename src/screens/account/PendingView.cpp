/*
 * Tells the user that approval is pending and, while shown, runs a loop that waits for a timer,
 * reloads the account and starts over. Showing starts a loop and hiding ends it through m_round: a
 * loop goes on only while the number it took is still the current one. The description follows the
 * profile through performerChanged.
 */
#include "screens/account/PendingView.h"

#include "api/AuthModel.h"

namespace vundel {

PendingView::PendingView(const AccountContext& context, QWidget* parent, int recheckIntervalMs)
    : StatusScreen(context, QStringLiteral("We\u2019re reviewing your account"),
                   QStringLiteral("hourglass"), QString(), parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(recheckIntervalMs);
    addStatusActions();
    if (m_auth)
        connect(m_auth, &AuthModel::performerChanged, this, &PendingView::updateDescription);
    updateDescription();
}

QString PendingView::emailSentence(const std::optional<QString>& email) {
    if (email)
        return QStringLiteral("We\u2019ll email %1 when you\u2019re approved.").arg(*email);
    return QStringLiteral("We\u2019ll email you when you\u2019re approved.");
}

void PendingView::updateDescription() {
    const std::optional<QString> email =
        m_auth && m_auth->performer() ? m_auth->performer()->email : std::nullopt;
    setDescription(QStringLiteral("You\u2019re registered. You can go live as soon as VUNDEL "
                                  "approves your account. ") +
                   emailSentence(email));
}

QCoro::Task<void> PendingView::recheck() {
    const ScreenLife::Guard guard = m_life.guard();
    // A newer round (the screen was hidden, then shown again) ends this one.
    const int round = ++m_round;
    while (true) {
        m_timer.start();
        // Hiding stops the timer, so a round may still be waiting here at the next show. The same
        // timeout then wakes both rounds, and the older one leaves on its number.
        co_await waitForSignal(&m_timer, &QTimer::timeout, m_life.token());
        if (!guard || round != m_round)
            co_return;
        QPointer<AuthModel> auth = m_auth;
        if (!auth)
            co_return;
        co_await auth->reload();
        if (!guard)
            co_return;
        ++m_rechecks;
        emit rechecked();
        // Tested after the count, so a check that finishes after a hide is still reported.
        if (round != m_round)
            co_return;
    }
}

void PendingView::showEvent(QShowEvent* event) {
    StatusScreen::showEvent(event);
    recheck();
}

void PendingView::hideEvent(QHideEvent* event) {
    StatusScreen::hideEvent(event);
    ++m_round;
    m_timer.stop();
}

} // namespace vundel
