#pragma once
// The outcome of a request. success means the transfer completed with a 2xx status; an HTTP error
// status keeps its code and body but is not a success.
#include <string>

namespace engine {

struct HttpResult {
    bool done = false;
    bool success = false;
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::string error;  // empty on success
};

}  // namespace engine
