#include "engine/json/JsonRecord.h"

#include "engine/log/Log.h"

namespace engine {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

const JsonValue* JsonRecord::FindMember(const JsonValue& object, std::string_view name) {
    const auto exact = object.find(name);
    if (exact != object.end()) return &*exact;
    for (const auto& [key, value] : object.items())
        if (EqualsIgnoringCase(key, name)) return &value;
    return nullptr;
}

void JsonRecord::LogRefusal(const JsonReadContext& context) {
    Log::Error("JSON record refused: " + context.Reason());
}

bool JsonRecord::ReadFloatingPoint(const JsonValue& value, double& out, JsonReadContext& context) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (!value.is_string()) return context.Fail("expected a number");
    // The writer's spellings of non-finite values, so such a value survives a round trip.
    const std::string& text = value.get_ref<const std::string&>();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    if (text == "NaN") {
        out = std::numeric_limits<double>::quiet_NaN();
    } else if (text == "Infinity") {
        out = kInfinity;
    } else if (text == "-Infinity") {
        out = -kInfinity;
    } else {
        return context.Fail("expected a number");
    }
    return true;
}

}  // namespace engine
