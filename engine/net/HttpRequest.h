#pragma once
// What to send: method, address, extra headers and, for a POST, the raw body.
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;  // sent as is for a POST, ignored for a GET
};

}  // namespace engine
