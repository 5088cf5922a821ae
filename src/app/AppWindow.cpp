/*
 * Builds the main window around a RootView and fills its menu bar, mixing actions shared from
 * AppCommands with two of its own, Close Window and Quit. The menus only reference the shared
 * actions, so a window can be deleted on close and a later one can show the same actions again.
 */
#include "app/AppWindow.h"

#include "app/AccountScreens.h"
#include "app/AppCommands.h"
#include "app/RootView.h"

#include <QApplication>
#include <QMenuBar>

namespace vundel {

AppWindow::AppWindow(const AppContext& context, AppCommands* commands, FloatingWindow* floating,
                     QWidget* parent)
    : QMainWindow(parent), m_root(new RootView(context, &accountScreenFor, this)) {
    m_root->setFloatingWindow(floating);
    setWindowTitle(QStringLiteral("VUNDEL Business"));
    setObjectName(QStringLiteral("main"));
    setMinimumSize(920, 620);
    resize(1120, 760);
    // Closing destroys the window, so it must live on the heap, and pointers held elsewhere must
    // notice its end.
    setAttribute(Qt::WA_DeleteOnClose);
    buildMenus(commands);
    setCentralWidget(m_root);
}

// Only the minimised flag is cleared, so a maximised window comes back maximised.
void bringWindowForward(QWidget* window) {
    // show(), raise() and activateWindow() leave a minimised window minimised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void AppWindow::buildMenus(AppCommands* commands) {
    m_file = menuBar()->addMenu(QStringLiteral("&File"));
    if (commands) {
        m_file->addAction(commands->goLive());
        m_file->addAction(commands->settings());
        m_file->addAction(commands->trayPanel());
        m_file->addSeparator();
    }
    // Spelled out: the platform's standard keys for these differ or are empty by desktop.
    m_file->addAction(QStringLiteral("Close Window"), QKeySequence(Qt::CTRL | Qt::Key_W), this,
                      &QWidget::close);
    m_file->addSeparator();
    m_file->addAction(QStringLiteral("Quit VUNDEL Business"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                      qApp, &QApplication::quit);
    // Without commands the window has just a File menu with Close and Quit; m_go and m_help stay
    // null.
    if (!commands)
        return;
    m_go = menuBar()->addMenu(QStringLiteral("&Go"));
    for (QAction* a : {commands->home(), commands->history(), commands->earnings(),
                       commands->liveSession(), commands->floatingWindow()})
        m_go->addAction(a);
    m_go->addSeparator();
    m_go->addAction(commands->refresh());
    m_help = menuBar()->addMenu(QStringLiteral("&Help"));
    m_help->addAction(commands->support());
    m_help->addAction(commands->privacy());
}

} // namespace vundel
