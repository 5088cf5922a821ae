#pragma once

// Notifications whose permission the test decides, counting what is asked of them.

#include "platform/NotificationCenter.h"

#include <QList>

namespace vundel::testing {

class FakeNotifications : public NotificationCenter {
public:
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    bool grant = true; // the answer to a request, which the status then keeps
    int statusReads = 0;
    int asked = 0;
    int registrations = 0;
    int settingsOpened = 0;
    QList<QVariantMap> shown;

    QCoro::Task<AuthorizationStatus> authorizationStatus() override {
        ++statusReads;
        co_return status;
    }
    QCoro::Task<bool> requestAuthorization() override {
        ++asked;
        status = grant ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
        co_return grant;
    }
    void registerForRemoteNotifications() override { ++registrations; }
    void openSystemSettings() override { ++settingsOpened; }
    void present(const QString&, const QString&, const QVariantMap& userInfo) override {
        shown.push_back(userInfo);
    }
};

} // namespace vundel::testing
