#pragma once
// The outcome of a request. success means the transfer completed with a 2xx status; an HTTP error
// status keeps its code and body but is not a success.
#include <string>

namespace engine {

// What a finished transfer tells about the network, whatever it tells about the server: any answer, or
// a connection the host refused, shows that the network works; no route, or no connection before the
// timeout, shows that it does not. A name that does not resolve says neither: a misspelt host and a
// name server out of reach fail alike.
enum class HttpNetworkSign { Unknown, Reached, Unreachable };

struct HttpResult {
    bool done = false;
    bool success = false;
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::string error;  // empty on success
    HttpNetworkSign network = HttpNetworkSign::Unknown;
};

}  // namespace engine
