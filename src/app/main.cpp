#include "SingleInstance.h"
#include "VundelApp.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("korbitan"));
    QApplication::setApplicationName(QStringLiteral("vundel-business"));
    QApplication::setApplicationDisplayName(QStringLiteral("VUNDEL Business"));
    QApplication::setDesktopFileName(QStringLiteral("vundel-business"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/vundel-business.svg")));
    // The app stays when its window closes; starting it again brings the window back.
    QApplication::setQuitOnLastWindowClosed(false);

    vundel::SingleInstance instance(vundel::SingleInstance::defaultName() +
                                    qEnvironmentVariable("VUNDEL_PROFILE"));
    if (instance.notifyRunningInstance())
        return 0;
    instance.listen();

    vundel::VundelApp vundelApp;
    QObject::connect(&instance, &vundel::SingleInstance::activationRequested, &vundelApp,
                     &vundel::VundelApp::showMainWindow);
    vundelApp.start();
    return app.exec();
}
