#pragma once

#include "model/MoneyRecords.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vundel {

class APIClient;
class ErrorText;
class StyledLabel;

/// Asks for a withdrawal to the mobile-money number on file. The performer types what they
/// receive; the fee comes off the balance on top. Each request carries an idempotency key
/// that changes only when the amount is edited, so sending again repeats it.
class WithdrawSheet : public QDialog {
    Q_OBJECT
public:
    WithdrawSheet(APIClient* api, const Earnings& earnings, std::function<void()> done,
                  QWidget* parent = nullptr);

    /// The balance as it is now; the limits follow it.
    void setEarnings(const Earnings& earnings);
    const Earnings& earnings() const { return m_earnings; }

    qint64 fee() const;
    std::optional<qint64> parsedAmount() const;
    qint64 lowestAmount() const;
    qint64 highestAmount() const;
    bool isValid() const;

    QString amount() const;
    void setAmount(const QString& text);
    void fillAll();
    void submit();

    const QString& key() const { return m_key; }
    bool isBusy() const { return m_busy; }
    QString footerText() const;
    QString noteText() const;
    QString confirmTitle() const;

    QLineEdit* amountField() const { return m_field; }
    QPushButton* allButton() const { return m_all; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    ErrorText* errorText() const { return m_error; }

    /// A new idempotency key: a random UUID in upper case.
    static QString newKey();
    /// Other decimal digits become ASCII ones; every other character goes.
    static QString digitsOnly(const QString& text);
    /// ASCII digits that fit in 64 bits, else nothing.
    static std::optional<qint64> parseAmount(const QString& text);

public slots:
    /// Esc and the window's close button do nothing while a request runs.
    void reject() override;

signals:
    void busyChanged(bool busy);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void amountChanged(const QString& text);
    void sync();
    void setBusy(bool busy);
    /// Closes the sheet whatever runs: its own buttons may, the platform's ways may not.
    void dismiss(int result);
    static QCoro::Task<void> send(QPointer<WithdrawSheet> self, QPointer<APIClient> api,
                                  qint64 amountMinor, QString key, std::function<void()> done);

    QPointer<APIClient> m_api;
    Earnings m_earnings;
    std::function<void()> m_done;
    QString m_key;
    bool m_busy = false;
    bool m_dismissing = false;

    QLineEdit* m_field;
    QPushButton* m_all;
    StyledLabel* m_footer;
    StyledLabel* m_note;
    ErrorText* m_error;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

} // namespace vundel
