/*
 * Declares a handler group that reaches the outside through addRoutes alone: the handlers are
 * private and run as callbacks from the route table.
 */
#pragma once

#include "HttpReply.h"

#include <QStringList>

namespace vundel::standin {

struct RecordedRequest;
class RouteTable;
class StandinState;

// Registration, business terms, balance and withdrawals, push devices and the support link.
class BusinessEndpoints {
public:
    explicit BusinessEndpoints(StandinState& state) : m_state(state) {}
    // The routes hold a pointer to this object, so it must outlive the table and stay at the same
    // address.
    void addRoutes(RouteTable& routes);

private:
    HttpReply earnings();
    HttpReply withdrawals();
    HttpReply requestWithdrawal(const RecordedRequest& request);
    HttpReply cancelWithdrawal(const QString& withdrawalId);
    HttpReply acceptTerms(const RecordedRequest& request);
    HttpReply registerPerformer(const RecordedRequest& request);
    HttpReply categories();
    HttpReply registerDevice(const RecordedRequest& request);
    HttpReply unregisterDevice(const RecordedRequest& request);
    HttpReply supportLink();

    // Shared with the other endpoint groups and not owned; it must outlive this object.
    StandinState& m_state;
};

} // namespace vundel::standin
