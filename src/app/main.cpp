#include "app/SingleInstance.h"
#include "app/VundelApp.h"
#include "ui/AppearanceSettings.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStyleFactory>

int main(int argc, char** argv) {
    // On X11 Qt waits for the server to confirm each shared-memory upload of a window: two more
    // wake-ups per window and frame, which with the main window and the floating panel both
    // pulsing made 47 wake-ups a second instead of 18. What this app repaints is small; plain
    // uploads keep a burst's cost within its bounds. A user's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("korbitan"));
    QApplication::setApplicationName(QStringLiteral("vundel-business"));
    // No display name: on X11 Qt appends it to every window's own title ("Requests — ...").
    QApplication::setDesktopFileName(QStringLiteral("vundel-business"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/vundel-business.svg")));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The first window never waits for the desktop's answer: it follows when that comes.
    vundel::AppearanceSettings* appearance = vundel::AppearanceSettings::instance();
    QApplication::setPalette(vundel::Theme::standardPalette(appearance->prefersDark()));
    QObject::connect(
        appearance, &vundel::AppearanceSettings::prefersDarkChanged, &app,
        [](bool dark) { QApplication::setPalette(vundel::Theme::standardPalette(dark)); });
    // The app stays when its window closes; starting it again brings the window back.
    QApplication::setQuitOnLastWindowClosed(false);

    vundel::SingleInstance instance(vundel::SingleInstance::defaultName() +
                                    qEnvironmentVariable("VUNDEL_PROFILE"));
    switch (instance.claim()) {
    case vundel::SingleInstance::Claim::taken:
        break;
    case vundel::SingleInstance::Claim::another:
        return 0;
    case vundel::SingleInstance::Claim::blocked:
        // Never a silent end: the user would only see that nothing opens.
        instance.blockedNotice()->exec();
        return 1;
    }

    vundel::VundelApp vundelApp;
    QObject::connect(&instance, &vundel::SingleInstance::activationRequested, &vundelApp,
                     &vundel::VundelApp::showMainWindow);
    vundelApp.start();
    return app.exec();
}
