/*
 * Builds a readable path from the entered members and elements and puts it before the first
 * refusal reason; later failures leave that text as it is.
 */
#include "engine/json/JsonReadContext.h"

namespace engine {

bool JsonReadContext::Fail(std::string_view reason) {
    if (_reason.empty()) _reason = Path() + ": " + std::string(reason);
    return false;
}

std::string JsonReadContext::Path() const {
    std::string path = "document";
    for (const Segment& segment : _path) {
        if (segment.isElement) {
            path += "[" + std::to_string(segment.index) + "]";
        } else {
            path += ".";
            path += segment.name;
        }
    }
    return path;
}

}  // namespace engine
