#pragma once

// Deleting the business account for good, once "DELETE" is typed.

#include "screens/common/AppContext.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QLineEdit;
class QPushButton;

namespace vundel {

class ErrorText;
class Spinner;
class StyledLabel;
class SymbolLabel;

class DeleteAccountView : public QWidget {
    Q_OBJECT

public:
    explicit DeleteAccountView(const AppContext& context, QWidget* parent = nullptr);

    QString typed() const;
    bool isBusy() const { return m_busy; }
    /// The typed text with spaces and tabs trimmed is exactly "DELETE".
    static bool confirms(const QString& typed);

    QLineEdit* field() const { return m_field; }
    /// "Type DELETE to confirm", beside the field.
    StyledLabel* fieldTitle() const { return m_fieldTitle; }
    QPushButton* deleteButton() const { return m_delete; }
    ErrorText* errorText() const { return m_error; }
    QList<SymbolLabel*> labels() const { return m_labels; }

    /// Sends the deletion in a task of its own; returns at once.
    void deleteAccount();

private:
    static QCoro::Task<void> run(QPointer<DeleteAccountView> self, QPointer<AuthModel> auth);
    void setBusy(bool busy);
    void sync();

    AppContext m_context;
    bool m_busy = false;
    QLineEdit* m_field;
    StyledLabel* m_fieldTitle;
    ErrorText* m_error;
    QPushButton* m_delete;
    Spinner* m_progress;
    QList<SymbolLabel*> m_labels;
};

} // namespace vundel
