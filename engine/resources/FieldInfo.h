#pragma once
// One registered field of a component, data asset or record: its document name and the decoder that
// turns a document value into a setter, run later when the object is built.
#include <functional>
#include <string>

#include "engine/json/Json.h"

namespace engine {

class BuildContext;
class DecodeContext;

// Sets one decoded value on an object of the class that registered the field.
using FieldApplier = std::function<void(void* object, const BuildContext& build)>;

struct FieldInfo {
    std::string name;
    // False when the value is refused; the reason is recorded in the context.
    std::function<bool(const JsonValue& value, DecodeContext& context, FieldApplier& out)> decode;
};

}  // namespace engine
