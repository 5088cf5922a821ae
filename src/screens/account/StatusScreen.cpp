/*
 * Wraps one panel with a symbol, title and description, and lets subclasses add buttons to it from
 * their constructors. The sign-out button starts a coroutine that asks the auth model to sign out.
 */
#include "screens/account/StatusScreen.h"

#include "api/AuthModel.h"
#include "screens/account/SupportButton.h"
#include "ui/ContentUnavailableView.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vundel {

StatusScreen::StatusScreen(const AccountContext& context, const QString& title,
                           const QString& symbol, const QString& description, QWidget* parent)
    : QWidget(parent), m_context(context), m_auth(context.auth) {
    m_panel = new ContentUnavailableView(title, symbol, description);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
}

QString StatusScreen::title() const {
    return m_panel->title();
}

QString StatusScreen::description() const {
    return m_panel->description();
}

void StatusScreen::setDescription(const QString& description) {
    m_panel->setDescription(description);
}

// Each call replaces m_signOut, so signOutButton() returns the button added last.
void StatusScreen::addSignOutAction(const QString& title, bool prominent) {
    m_signOut = m_panel->addAction(title, prominent);
    connect(m_signOut, &QPushButton::clicked, this, [this] { signOut(); });
}

void StatusScreen::addStatusActions() {
    addSignOutAction(QStringLiteral("Sign out"), false);
    m_support = new SupportButton(m_context);
    // Support goes first in the panel's action row.
    m_panel->addActionWidget(m_support, 0);
}

// Nothing of this object is used after the wait, because the screen may have been replaced by
// then.
QCoro::Task<void> StatusScreen::signOut() {
    QPointer<AuthModel> auth = m_auth;
    if (auth)
        co_await auth->signOut();
}

} // namespace vundel
