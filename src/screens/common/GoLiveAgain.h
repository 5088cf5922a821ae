#pragma once

// "Go live again", wherever a finished session offers it: the start, the
// refresh that follows it whatever the outcome, the way to the started
// session, and the one alert of a start that failed.

#include "model/Records.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class QMessageBox;
class QWidget;

namespace vundel {

class LiveStore;
class Router;

/// "Couldn’t start" with the failure's message and one "OK". A later failure
/// while it is open replaces the message; closing it forgets the message.
class StartFailedAlert : public QObject {
    Q_OBJECT

public:
    /// Shown over `screen`'s window; closed when the screen goes.
    explicit StartFailedAlert(QWidget* screen);
    ~StartFailedAlert() override;

    void show(const QString& message);
    /// The message shown, none once the alert is closed.
    const std::optional<QString>& message() const { return m_message; }
    QMessageBox* box() const { return m_box; }

private:
    QWidget* m_screen;
    std::optional<QString> m_message;
    QPointer<QMessageBox> m_box;
};

/// Starts `session` again (a draft itself, any other as a new copy), shows a
/// failure in `alert` when it is still there, refreshes the store either way
/// (a failed start may still have made a session), then opens the started
/// session: its console when it is live. Not tied to the screen that asked; once
/// the sign-in it began in has ended it shows, refreshes and opens nothing.
QCoro::Task<void> goLiveAgain(QPointer<LiveStore> live, QPointer<Router> router,
                              QPointer<StartFailedAlert> alert, Session session);

} // namespace vundel
