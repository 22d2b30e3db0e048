/*
 * Turns a finished, successful answer into a shared JSON document, and anything else into null.
 */
#include "engine/net/HttpJson.h"

namespace engine {

std::shared_ptr<const JsonValue> HttpJson::ParseAnswer(const HttpResult& result, size_t maxDepth) {
    if (!result.done || !result.success) return nullptr;
    return Json::ParseUntrustedShared(result.body, maxDepth);
}

}  // namespace engine
