#include "app/AppWindow.h"

#include "app/AccountScreens.h"
#include "app/RootView.h"

#include <QApplication>
#include <QMenuBar>

namespace vundel {

AppWindow::AppWindow(const AppContext& context, AppCommands* commands, QWidget* parent)
    : QMainWindow(parent), m_root(new RootView(context, &accountScreenFor, this)) {
    setWindowTitle(QStringLiteral("VUNDEL Business"));
    setObjectName(QStringLiteral("main"));
    setMinimumSize(920, 620);
    resize(1120, 760);
    setAttribute(Qt::WA_DeleteOnClose);
    buildMenus(commands);
    setCentralWidget(m_root);
}

void AppWindow::buildMenus(AppCommands* commands) {
    Q_UNUSED(commands)
    m_file = menuBar()->addMenu(QStringLiteral("&File"));
    m_file->addAction(QStringLiteral("Close Window"), QKeySequence::Close, this, &QWidget::close);
    m_file->addSeparator();
    m_file->addAction(QStringLiteral("Quit VUNDEL Business"), QKeySequence::Quit, qApp,
                      &QApplication::quit);
}

} // namespace vundel
