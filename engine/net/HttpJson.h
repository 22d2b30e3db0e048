#pragma once
// Reads a server answer as JSON. The body comes from outside, so it goes through the nesting-limited parse
// before anything copies or dumps it; a failed request never yields a document.
#include <cstddef>
#include <memory>

#include "engine/json/Json.h"
#include "engine/net/HttpResult.h"

namespace engine {

class HttpJson {
public:
    // The parsed body of a successful result; null for a failed request or text that does not parse.
    static std::shared_ptr<const JsonValue> ParseAnswer(const HttpResult& result,
                                                        size_t maxDepth = Json::kUntrustedMaxDepth);
};

}  // namespace engine
