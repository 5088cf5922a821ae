#pragma once

// Registration of a business or performer profile for a signed-in account.

#include "api/Loadable.h"
#include "model/Records.h"
#include "screens/account/AccountContext.h"
#include "ui/ScreenAction.h"
#include "ui/ScreenLife.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vundel {

class AuthModel;
class DataCache;
class ErrorText;
class LoadView;
class TermsLoader;

/// What the form holds, as typed.
struct RegistrationFields {
    QString fullName;
    QString stageName;
    QString email;
    QString phone;
    std::optional<BusinessCategory> type;
    QString bio;
    bool accepted = false;
    bool termsLoaded = false;
};

/// Shown while the account has no profile. The business types come from the
/// cache first; the terms are always fetched. A successful registration moves
/// the sign-in state on, and the screen is replaced for the new state.
class RegisterView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit RegisterView(const AccountContext& context, QWidget* parent = nullptr);

    /// Names of two characters or more, an address with an at sign, a valid
    /// mobile number, a type, the terms loaded and accepted.
    static bool canSubmit(const RegistrationFields& fields);
    /// The request body: names and address trimmed of spaces and tabs, the
    /// number without white space, a blank bio left out.
    static RegistrationInput registrationInput(const RegistrationFields& fields,
                                               const QString& termsVersion);
    /// The line under the type and bio, for the type chosen.
    static QString typeFooter(const std::optional<BusinessCategory>& type);

    RegistrationFields fields() const;
    bool canSubmit() const { return canSubmit(fields()); }
    bool isBusy() const { return m_action.isBusy(); }
    QString errorMessage() const;
    const Loadable<QList<BusinessCategory>>& categories() const { return m_categories; }
    const Loadable<PerformerTerms>& terms() const;

    QCoro::Task<void> loadCategories();
    QCoro::Task<void> loadTerms();
    QCoro::Task<void> submit();
    QCoro::Task<void> signOut();
    /// Fills an empty address with the one of the last sign-in.
    void prefillEmail();
    /// Opens the terms sheet (once the terms are loaded).
    void showTerms();
    void setAccepted(bool accepted);
    /// Chooses the loaded type with this slug; none for an unknown one.
    void chooseType(const QString& slug);

    QLineEdit* fullNameField() const { return m_fullName; }
    QLineEdit* stageNameField() const { return m_stageName; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* phoneField() const { return m_phone; }
    QComboBox* typePicker() const { return m_typePicker; }
    QPlainTextEdit* bioField() const { return m_bio; }
    QLabel* typeFooterLabel() const { return m_typeFooter; }
    QCheckBox* acceptToggle() const { return m_accept; }
    QPushButton* readTermsButton() const { return m_readTerms; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* signOutButton() const { return m_signOut; }
    LoadView* categoriesView() const { return m_categoriesView; }
    LoadView* termsView() const { return m_termsView; }
    ErrorText* errorText() const { return m_error; }

signals:
    void busyChanged(bool busy);
    void categoriesChanged();
    void termsChanged();
    /// The terms sheet was opened.
    void termsShown(QWidget* sheet);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setCategories(const Loadable<QList<BusinessCategory>>& categories);
    void typePicked(int index);
    void fitBio();
    void updateControls();

    QPointer<AuthModel> m_auth;
    DataCache* m_cache;
    UrlOpener m_openUrl;
    Loadable<QList<BusinessCategory>> m_categories;
    std::optional<BusinessCategory> m_type;
    bool m_loadsStarted = false;

    QLineEdit* m_fullName;
    QLineEdit* m_stageName;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    LoadView* m_categoriesView;
    QComboBox* m_typePicker;
    QPlainTextEdit* m_bio;
    QLabel* m_typeFooter;
    LoadView* m_termsView;
    TermsLoader* m_terms;
    QPushButton* m_readTerms;
    QCheckBox* m_accept;
    QWidget* m_errorSection;
    ErrorText* m_error;
    QPushButton* m_signOut;
    QPushButton* m_submit;
    ScreenAction m_action{m_life};
    ScreenLife m_life{this};
};

} // namespace vundel
