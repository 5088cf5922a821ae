#pragma once

// Notifications whose permission the test decides, counting what is asked of them.

#include "platform/NotificationCenter.h"

#include <QList>

namespace vundel::testing {

class FakeNotifications : public NotificationCenter {
public:
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    bool grant = true;
    int asked = 0;
    int registrations = 0;
    QList<QVariantMap> shown;

    QCoro::Task<AuthorizationStatus> authorizationStatus() override { co_return status; }
    QCoro::Task<bool> requestAuthorization() override {
        ++asked;
        co_return grant;
    }
    void registerForRemoteNotifications() override { ++registrations; }
    void openSystemSettings() override {}
    void present(const QString&, const QString&, const QVariantMap& userInfo) override {
        shown.push_back(userInfo);
    }
};

} // namespace vundel::testing
