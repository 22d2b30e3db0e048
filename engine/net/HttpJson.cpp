#include "engine/net/HttpJson.h"

namespace engine {

std::optional<JsonValue> HttpJson::ParseAnswer(const HttpResult& result, size_t maxDepth) {
    if (!result.done || !result.success) return std::nullopt;
    return Json::ParseUntrusted(result.body, maxDepth);
}

}  // namespace engine
