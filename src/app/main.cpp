#include "app/SingleInstance.h"
#include "app/VundelApp.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QIcon>
#include <QStyleFactory>

namespace {

// Dark when asked (VUNDEL_APPEARANCE=dark|light), else what the desktop's
// settings portal prefers; light where nothing answers.
bool prefersDark() {
    const QString asked = qEnvironmentVariable("VUNDEL_APPEARANCE");
    if (asked == u"dark")
        return true;
    if (asked == u"light")
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QVariant value = reply.arguments().front();
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt() == 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("korbitan"));
    QApplication::setApplicationName(QStringLiteral("vundel-business"));
    QApplication::setApplicationDisplayName(QStringLiteral("VUNDEL Business"));
    QApplication::setDesktopFileName(QStringLiteral("vundel-business"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/vundel-business.svg")));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(vundel::Theme::standardPalette(prefersDark()));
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
