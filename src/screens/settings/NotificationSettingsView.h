#pragma once

// Whether gift notifications reach the desktop, and the way to turn them on.

#include "screens/common/AppContext.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QPushButton;

namespace vundel {

class SettingsSection;
class PushManager;

class NotificationSettingsView : public QWidget {
    Q_OBJECT

public:
    enum class Row { on, off, turnOn };
    Q_ENUM(Row)

    explicit NotificationSettingsView(const AppContext& context, QWidget* parent = nullptr);

    Row row() const { return m_row; }
    /// The row's widget: a label, a label with "Open System Settings", or the button.
    QWidget* rowWidget() const { return m_rowWidget; }
    QPushButton* actionButton() const { return m_action; }
    SettingsSection* section() const { return m_section; }

    /// Asks for the permission in a task of its own; returns at once.
    void turnOn();
    /// Refreshes a status the user has already decided; never asks.
    QCoro::Task<void> refreshOnShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncRow();
    static QCoro::Task<void> refresh(QPointer<PushManager> push);

    QPointer<PushManager> m_push;
    SettingsSection* m_section;
    QWidget* m_rowHost;
    QWidget* m_rowWidget = nullptr;
    QPushButton* m_action = nullptr;
    Row m_row = Row::turnOn;
    bool m_hasRow = false;
    ScreenLife m_life{this};
};

} // namespace vundel
