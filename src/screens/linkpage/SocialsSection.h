#pragma once

// "Social icons": one field per network the service offers, saved by itself
// 0.7 s after the last change that alters the list.

#include "model/LinkPageRecords.h"
#include "ui/ScreenAction.h"
#include "ui/ScreenLife.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class QFormLayout;
class QLineEdit;

namespace vundel {

class APIClient;
class ErrorText;
class FormSection;

/// A save that an edit calls off is neither shown as an error nor counted as
/// sent: the next save sends the list whatever it holds.
class SocialsSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAutosaveMs = 700;
    using Saved = std::function<void(const LinkPage&)>;

    SocialsSection(APIClient* api, const LinkPage& page, Saved saved, QWidget* parent = nullptr);
    ~SocialsSection() override;

    /// A later page changes which fields show, never what they hold.
    void setPage(const LinkPage& page);
    const LinkPage& page() const { return m_page; }

    /// The list the fields make now, trimmed, in the order of the page's networks.
    QList<Social> socials() const;
    const std::optional<QList<Social>>& sent() const { return m_sent; }
    QString value(const QString& network) const { return m_values.value(network); }
    QLineEdit* field(const QString& network) const { return m_fields.value(network); }
    QStringList fieldOrder() const { return m_order; }
    bool hasError() const;
    QString errorMessage() const;
    FormSection* section() const { return m_section; }
    QTimer* autosaveTimer() { return &m_autosave; }

    /// Fills the fields from the page, once.
    void fill();
    QCoro::Task<void> autosave();
    QCoro::Task<void> send(QList<Social> list);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildFields();
    void edited(const QString& network, const QString& text);
    void startAutosave();

    QPointer<APIClient> m_api;
    LinkPage m_page;
    Saved m_saved;
    QHash<QString, QString> m_values;
    std::optional<QList<Social>> m_sent;
    bool m_sentKnown = true; // false after a save was called off: it may or may not have landed
    std::optional<QList<Social>> m_autosaveFor;
    QTimer m_autosave;

    FormSection* m_section;
    QWidget* m_fieldsHost;
    QFormLayout* m_form;
    QHash<QString, QLineEdit*> m_fields;
    QStringList m_order;
    ErrorText* m_error;

    ScreenLife m_life{this};
    /// The save in flight; an edit that changes the list calls it off.
    ScreenAction m_action{m_life};
};

} // namespace vundel
