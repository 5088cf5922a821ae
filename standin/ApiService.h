/*
 * Joins the sign-in check, the endpoint groups and their route table into one entry point for REST
 * requests.
 */
#pragma once

#include "BusinessEndpoints.h"
#include "HttpReply.h"
#include "LinkPageEndpoints.h"
#include "ProfileEndpoints.h"
#include "RouteTable.h"
#include "SessionEndpoints.h"

namespace vundel::standin {

struct RecordedRequest;
class SignInService;
class StandinState;

// The REST service under /api/v1/: bearer check, then one route per endpoint.
class ApiService {
public:
    ApiService(StandinState& state, const SignInService& signIn);

    static bool handles(const QString& path);
    HttpReply handle(const RecordedRequest& request);

private:
    const StandinState& m_state;
    const SignInService& m_signIn;
    SessionEndpoints m_sessions;
    BusinessEndpoints m_business;
    ProfileEndpoints m_profile;
    LinkPageEndpoints m_linkPage;
    // BusinessEndpoints registers lambdas that point back at m_business, so a copied table would
    // still call into the object it was filled from.
    RouteTable m_routes;
};

} // namespace vundel::standin
