#pragma once
// The games API's analytics session endpoint on a local server, as the tests that post sessions
// need it: every post is recorded and answered with an empty JSON object, the API's acknowledgement.
#include <httplib.h>

#include "tests/support/LocalHttpServer.h"

namespace Velquin::GameUtils::test {

inline constexpr const char* kSessionPath = "/v6/analytics/session";

// Adds the route; call before the server starts.
inline void RouteAnalyticsSession(engine::test::LocalHttpServer& server) {
    server.Routes().Post(kSessionPath,
                         [&server](const httplib::Request& request, httplib::Response& response) {
                             server.Record(request);
                             response.set_content("{}", "application/json");
                         });
}

}  // namespace Velquin::GameUtils::test
