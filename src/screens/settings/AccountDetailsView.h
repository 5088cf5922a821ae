#pragma once

// Everything the service knows of the business: the public profile to edit,
// the private details masked, and the way to ask support to change them.

#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/UrlOpener.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QPushButton;

namespace vundel {

class LabeledRow;
class PrivateDetailRow;
class ProfileEditor;
class SettingsForm;

class AccountDetailsView : public QWidget {
    Q_OBJECT

public:
    explicit AccountDetailsView(const AppContext& context, QWidget* parent = nullptr);

    /// Null: the desktop's browser.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    bool isOpeningSupport() const { return m_openingSupport; }
    QPushButton* supportButton() const { return m_support; }
    ProfileEditor* editor() const { return m_editor; }
    /// The seven private rows in order, or none while there is no profile.
    QList<QWidget*> detailRows() const { return m_rows; }
    /// The text a row shows as its value ("Full name", "Business code", ...).
    QString rowText(const QString& label) const;
    PrivateDetailRow* privateRow(const QString& label) const;

    /// Fetches the support link in a task of its own and opens it; returns at once.
    void openSupport();
    /// After a profile save: back to the page that pushed this one, if any.
    void closeAfterSave();

    static QString businessType(const Performer& performer);
    static QString termsAccepted(const TermsStatus& terms);

private:
    void build();
    void sync();
    void setOpeningSupport(bool opening);
    static QCoro::Task<void> runSupport(QPointer<AccountDetailsView> self, QPointer<APIClient> api,
                                        UrlOpener open);

    AppContext m_context;
    UrlOpener m_openUrl;
    SettingsForm* m_form = nullptr;
    ProfileEditor* m_editor = nullptr;
    QList<QWidget*> m_rows;
    QPushButton* m_support = nullptr;
    bool m_openingSupport = false;
};

} // namespace vundel
