#pragma once
// What to send: method, address, extra headers and, for a POST, the raw body.
#include <string>
#include <vector>

namespace engine {

// Head asks for the status and headers only (a probe).
enum class HttpMethod { Get, Post, Head };

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;  // sent as is for a POST, ignored otherwise
};

}  // namespace engine
