#pragma once

// The gate shown while the signed-in account must accept the current business terms.

#include "api/Loadable.h"
#include "model/Records.h"
#include "screens/account/AccountContext.h"
#include "ui/ScreenAction.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QPushButton;

namespace vundel {

class AuthModel;
class ErrorText;
class LoadView;
class StyledLabel;
class TermsLoader;

/// Loads the document when first shown (never from the cache) and accepts
/// its version. A version the service no longer holds current shows its
/// message and brings the new document in place.
class TermsView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit TermsView(const AccountContext& context, QWidget* parent = nullptr);

    const Loadable<PerformerTerms>& terms() const;
    bool isBusy() const { return m_action.isBusy(); }
    QString errorMessage() const;
    /// "Business terms", or "The terms changed" once some version was accepted.
    QString title() const;

    /// Fetches the document; what shows stays until the answer is in.
    QCoro::Task<void> load();
    /// Accepts the loaded version and moves the sign-in state on.
    QCoro::Task<void> accept();
    QCoro::Task<void> signOut();

    LoadView* loadView() const { return m_loadView; }
    QPushButton* agreeButton() const { return m_agree; }
    QPushButton* signOutButton() const { return m_signOut; }
    ErrorText* errorText() const { return m_error; }

signals:
    void termsChanged();
    void busyChanged(bool busy);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateTitle();
    void updateControls();

    QPointer<AuthModel> m_auth;
    bool m_loadStarted = false;

    StyledLabel* m_title;
    LoadView* m_loadView;
    TermsLoader* m_terms;
    ErrorText* m_error;
    QPushButton* m_signOut;
    QPushButton* m_agree;
    ScreenAction m_action{m_life};
    ScreenLife m_life{this};
};

} // namespace vundel
