#pragma once

#include "appstate/PushManager.h"
#include "platform/NotificationCenter.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

namespace vundel {

/// How notifications behave while the app is in front, and where a tap leads.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    enum class Presentation { sound = 2, list = 8, banner = 16 };
    Q_DECLARE_FLAGS(PresentationOptions, Presentation)

    /// `activate` brings the application to the front.
    AppDelegate(NotificationCenter* center, PushManager* push, std::function<void()> activate,
                QObject* parent = nullptr);

    /// True while a socket already shows gifts live.
    void setLiveFeedActive(bool active) { m_liveFeedActive = active; }
    bool liveFeedActive() const { return m_liveFeedActive; }

    /// No banner for a gift while gifts already appear live; else sound, list and banner.
    static PresentationOptions presentationOptions(const QVariantMap& userInfo,
                                                   bool liveFeedActive);
    PresentationOptions willPresent(const QVariantMap& userInfo) const {
        return presentationOptions(userInfo, m_liveFeedActive);
    }
    /// Keeps the tapped notification's path for the main window, then comes to the front.
    void didReceive(const QVariantMap& userInfo);
    /// Shows a notification unless the rule above hides it.
    void present(const QString& title, const QString& body, const QVariantMap& userInfo);

private:
    QPointer<NotificationCenter> m_center;
    QPointer<PushManager> m_push;
    std::function<void()> m_activate;
    bool m_liveFeedActive = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AppDelegate::PresentationOptions)

} // namespace vundel
