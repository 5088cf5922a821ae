/*
 * Restarts a session and reports a failed start in a single reusable message box. goLiveAgain
 * holds guarded pointers and checks the session generation after each await, so it can outlast the
 * screen that called it.
 */
#include "screens/common/GoLiveAgain.h"

#include "api/APIClient.h"
#include "api/Loadable.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "screens/common/OpenSession.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace vundel {

StartFailedAlert::StartFailedAlert(QWidget* screen) : QObject(screen), m_screen(screen) {}

StartFailedAlert::~StartFailedAlert() {
    // The box is a child of the window, not of this object, so it would otherwise stay open after
    // the alert is gone.
    if (m_box)
        m_box->deleteLater();
}

void StartFailedAlert::show(const QString& message) {
    m_message = message;
    // The pointer clears itself when the closed box is deleted, and the next failure then builds a
    // new one.
    if (m_box) {
        m_box->setInformativeText(message);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Couldn’t start"),
                                QStringLiteral("Couldn’t start"), QMessageBox::NoButton,
                                m_screen->window());
    box->setInformativeText(message);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    connect(box, &QMessageBox::finished, this, [this] { m_message.reset(); });
    m_box = box;
    box->open();
}

QCoro::Task<void> goLiveAgain(QPointer<LiveStore> live, QPointer<Router> router,
                              QPointer<StartFailedAlert> alert, Session session) {
    if (!live || !live->api())
        co_return;
    const QPointer<APIClient> api = live->api();
    const quint64 generation = api->sessionGeneration();
    const auto signedOut = [&] { return !live || !api || api->sessionGeneration() != generation; };
    std::optional<Session> started;
    std::exception_ptr error;
    try {
        started = co_await live->reuse(std::move(session));
    } catch (...) {
        // Kept for later so that the sign-out check comes before the alert.
        error = std::current_exception();
    }
    if (signedOut())
        co_return;
    if (error && alert)
        alert->show(errorMessage(error));
    co_await live->refresh();
    // Checked again because the sign-in may have ended during the refresh.
    if (started && router && !signedOut())
        openSession(*router, *started);
}

} // namespace vundel
