#pragma once
// The header check every transport of the HTTP client applies before sending.
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace engine::detail {

// A header with a line break would smuggle further headers or a second request into the stream.
inline bool IsSafeHeader(const HttpHeader& header) {
    if (header.name.empty()) return false;
    for (const std::string* text : {&header.name, &header.value}) {
        if (text->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
    }
    return header.name.find(':') == std::string::npos;
}

}  // namespace engine::detail
