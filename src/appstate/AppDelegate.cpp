/*
 * Decides how a notification shows and turns a tap into navigation. A tap leaves its path with the
 * push manager and then calls the activate callback; present asks the same rule as willPresent
 * before it shows anything.
 */
#include "appstate/AppDelegate.h"

#include <QTimer>

namespace vundel {

AppDelegate::AppDelegate(NotificationCenter* center, PushManager* push,
                         std::function<void()> activate, QObject* parent)
    : QObject(parent), m_center(center), m_push(push), m_activate(std::move(activate)) {
    connect(center, &NotificationCenter::tapped, this, &AppDelegate::didReceive);
}

AppDelegate::PresentationOptions AppDelegate::presentationOptions(const QVariantMap& userInfo,
                                                                  bool liveFeedActive) {
    // A tag that is not a string counts as empty. With the live feed active, "tip-9" gives no
    // options at all, while "request-9" gives all three.
    const QVariant tag = userInfo.value(QStringLiteral("tag"));
    const QString text = tag.typeId() == QMetaType::QString ? tag.toString() : QString();
    if (liveFeedActive && text.startsWith(u"tip-"))
        return {};
    return Presentation::sound | Presentation::list | Presentation::banner;
}

void AppDelegate::didReceive(const QVariantMap& userInfo) {
    const QVariant url = userInfo.value(QStringLiteral("url"));
    const QString path = url.typeId() == QMetaType::QString ? url.toString() : QString();
    // Later, on the main loop, as the tap's own handler returns first.
    QTimer::singleShot(0, this, [this, path] {
        // The path is stored before activation, so it is already pending when the window comes
        // forward.
        if (!path.isEmpty() && m_push)
            m_push->setPendingPath(path);
        if (m_activate)
            m_activate();
    });
}

void AppDelegate::present(const QString& title, const QString& body, const QVariantMap& userInfo) {
    if (m_center && willPresent(userInfo).testFlag(Presentation::banner))
        m_center->present(title, body, userInfo);
}

} // namespace vundel
