#pragma once

// The panel that the account status screens share.

#include "screens/account/AccountContext.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QPushButton;

namespace vundel {

class AuthModel;
class ContentUnavailableView;
class SupportButton;

/// A large symbol, a title and a description, with "Contact support" and
/// "Sign out" below when the account can still reach support.
class StatusScreen : public QWidget {
    Q_OBJECT

public:
    StatusScreen(const AccountContext& context, const QString& title, const QString& symbol,
                 const QString& description, QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    ContentUnavailableView* panel() const { return m_panel; }
    /// Null on a screen without support.
    SupportButton* supportButton() const { return m_support; }
    QPushButton* signOutButton() const { return m_signOut; }

    /// Without confirmation; signing out replaces the screen.
    QCoro::Task<void> signOut();

protected:
    /// "Contact support" and "Sign out".
    void addStatusActions();
    /// One button that signs out, under its own title.
    void addSignOutAction(const QString& title, bool prominent);
    void setDescription(const QString& description);

    AccountContext m_context;
    QPointer<AuthModel> m_auth;

private:
    ContentUnavailableView* m_panel;
    SupportButton* m_support = nullptr;
    QPushButton* m_signOut = nullptr;
};

} // namespace vundel
