#pragma once

// Sign-in with a one-time code sent by e-mail, in two steps.

#include "screens/account/AccountContext.h"
#include "ui/ScreenAction.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vundel {

class AuthModel;
class ErrorText;
class StyledLabel;
class WideLabel;

/// The e-mail step asks for a code; the code step checks it as soon as six
/// digits are in the field. A successful sign-in changes the sign-in state,
/// and whoever shows this form replaces it then: the form never navigates.
class SignInForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    enum class Field { email, code };

    explicit SignInForm(const AccountContext& context, QWidget* parent = nullptr);

    QString email() const;
    QString code() const;
    bool codeSent() const { return m_codeSent; }
    bool isBusy() const { return m_action.isBusy(); }
    /// The last failure's message; empty when none shows.
    QString errorMessage() const;
    /// The field that was last given the keyboard focus.
    Field focus() const { return m_focus; }

    /// Only ASCII digits, at most six; other decimal digits become their ASCII form.
    static QString filteredCode(const QString& text);

    /// Asks for a code for the address as typed.
    QCoro::Task<void> sendCode();
    /// Checks six digits; a refused code empties the field.
    QCoro::Task<void> verify();
    /// The main button: verify in the code step, else send the code.
    void submit();
    /// Back to the e-mail step, keeping the address.
    void useAnotherEmail();
    void requestNewCode();

    QLabel* titleLabel() const;
    QLineEdit* emailField() const { return m_emailField; }
    QLineEdit* codeField() const { return m_codeField; }
    QLabel* hintLabel() const;
    ErrorText* errorText() const { return m_error; }
    QPushButton* mainButton() const;
    QPushButton* useAnotherEmailButton() const { return m_useAnotherEmail; }
    QPushButton* newCodeButton() const { return m_newCode; }

signals:
    void codeSentChanged(bool codeSent);
    void busyChanged(bool busy);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setCodeSent(bool codeSent);
    void setFocusField(Field field);
    void filterCode();
    void updateControls();

    QPointer<AuthModel> m_auth;
    bool m_codeSent = false;
    bool m_shownOnce = false;
    Field m_focus = Field::email;

    StyledLabel* m_title;
    QLineEdit* m_emailField;
    StyledLabel* m_emailHint;
    QLineEdit* m_codeField;
    StyledLabel* m_codeHint;
    ErrorText* m_error;
    WideLabel* m_mainButton;
    QWidget* m_linkRow;
    QPushButton* m_useAnotherEmail;
    QPushButton* m_newCode;
    ScreenAction m_action{m_life};
    ScreenLife m_life{this};
};

} // namespace vundel
