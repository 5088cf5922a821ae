/*
 * Shows one row that reflects the notification permission: a label when it is on, a label with a
 * settings button when it is denied, and otherwise a button that asks for it. PushManager holds
 * the status; the constructor and its statusChanged signal lead to syncRow(), which swaps the
 * widget only when the kind of row changes. Showing the page refreshes a status that is already
 * decided, and leaves an undecided one to the button.
 */
#include "screens/settings/NotificationSettingsView.h"
#include "screens/settings/PageToolbar.h"

#include "appstate/PushManager.h"
#include "screens/settings/SettingsForm.h"
#include "screens/settings/SymbolLabel.h"
#include "ui/StyledLabel.h"
#include "ui/Symbols.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>
#include <QPushButton>

namespace vundel {

NotificationSettingsView::NotificationSettingsView(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_push(context.push) {
    setWindowTitle(QStringLiteral("Notifications"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageToolbar(windowTitle(), this));
    auto* form = new SettingsForm(this);
    layout->addWidget(form);
    m_section = form->addSection();
    m_section->setFooterText(QStringLiteral(
        "Get a notification for every gift, even when the VUNDEL window is closed."));
    // The host keeps the row's place in the section, so syncRow() can swap the widget inside it
    // without touching the form.
    m_rowHost = new QWidget;
    auto* host = new QVBoxLayout(m_rowHost);
    host->setContentsMargins(0, 0, 0, 0);
    m_section->addRow(m_rowHost);
    if (m_push)
        connect(m_push, &PushManager::statusChanged, this, &NotificationSettingsView::syncRow);
    syncRow();
}

void NotificationSettingsView::syncRow() {
    // With no push manager the status counts as undecided, so the turn-on button shows.
    const AuthorizationStatus status =
        m_push ? m_push->status() : AuthorizationStatus::notDetermined;
    Row row = Row::turnOn;
    if (status == AuthorizationStatus::authorized || status == AuthorizationStatus::provisional)
        row = Row::on;
    else if (status == AuthorizationStatus::denied)
        row = Row::off;
    // m_row starts as turnOn, so m_hasRow is needed to get the very first row built. Later, a
    // change from authorized to provisional maps to the same row and keeps the widget.
    if (m_hasRow && row == m_row)
        return;
    m_hasRow = true;
    m_row = row;
    // Deleting the widget also takes it out of the host's layout. m_action is part of the old row
    // or the row itself, so it must be cleared with it; the "on" row leaves it null.
    delete m_rowWidget;
    m_action = nullptr;
    switch (row) {
    case Row::on:
        m_rowWidget = new SymbolLabel(QStringLiteral("Gift notifications are on"),
                                      QStringLiteral("bell.badge.fill"));
        break;
    case Row::off: {
        m_action = new QPushButton(QStringLiteral("Open System Settings"));
        auto* line = new LabeledRow(QString(), m_action);
        // The label of the row carries its symbol.
        auto* label = new SymbolLabel(QStringLiteral("Notifications are off for VUNDEL"),
                                      QStringLiteral("bell.slash"));
        // The cast relies on LabeledRow using a box layout.
        static_cast<QBoxLayout*>(line->layout())->insertWidget(0, label, 1);
        line->labelText()->hide();
        connect(m_action, &QPushButton::clicked, this, [this] {
            if (m_push)
                m_push->openSystemSettings();
        });
        m_rowWidget = line;
        break;
    }
    case Row::turnOn: {
        auto* button =
            new WideLabel(QStringLiteral("Turn on gift notifications"), QStringLiteral("bell"));
        m_action = button;
        connect(button, &QPushButton::clicked, this, &NotificationSettingsView::turnOn);
        m_rowWidget = button;
        break;
    }
    }
    m_rowHost->layout()->addWidget(m_rowWidget);
}

void NotificationSettingsView::turnOn() {
    // Not tied to the page: the answer to the prompt still lands in the push state.
    refresh(m_push);
}

QCoro::Task<void> NotificationSettingsView::refresh(QPointer<PushManager> push) {
    // The coroutine is static and holds its own guarded pointer, so it doesn't need the page while
    // it waits.
    if (push)
        co_await push->refreshAuthorization();
}

QCoro::Task<void> NotificationSettingsView::refreshOnShow() {
    const ScreenLife::Guard guard = m_life.guard();
    // An undecided status is left alone, because refreshAuthorization() is also the call by which
    // the turn-on button asks.
    if (!m_push || m_push->status() == AuthorizationStatus::notDetermined)
        co_return;
    co_await refresh(m_push);
    if (!guard)
        co_return;
}

void NotificationSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshOnShow();
}

} // namespace vundel
