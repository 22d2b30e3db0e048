/*
 * The non-template half of record reading: the header's templates pick a reader by field type and
 * reach the library's values through these functions. A reader checks the kind of the value, then
 * its range where one applies, and sets out only on success. Refusals go through the context,
 * which keeps the reason and supplies the returned false.
 */
#include "engine/json/JsonRecord.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Folds only A to Z, so bytes of non-ASCII names must match exactly and the locale has no
// influence.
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
    // Runs only when the exact lookup found nothing: {"Tier":1,"tier":2} read as tier gives 2.
    // Among several inexact matches the first in document order wins.
    for (const auto& [key, value] : object.items())
        if (EqualsIgnoringCase(key, name)) return &value;
    return nullptr;
}

void JsonRecord::LogRefusal(const JsonReadContext& context) {
    Log::Error("JSON record refused: " + context.Reason());
}

bool JsonRecord::ReadFloatingPoint(const JsonValue& value, double& out, JsonReadContext& context) {
    // Integers pass as well, so 3 can fill a float field; ReadFloat checks the range of the
    // narrower type afterwards.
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

bool JsonRecord::ReadSignedInteger(const JsonValue& value, int64_t min, int64_t max, int64_t& out,
                                   JsonReadContext& context) {
    // Goes by how the number was parsed: 5 passes, while 5.0 is held as a float and is refused.
    if (!value.is_number_integer()) return context.Fail("expected an integer");
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        // Compared as unsigned, before the cast below could turn 2^63 negative.
        if (number > static_cast<uint64_t>(max)) return context.Fail("integer out of range");
        out = static_cast<int64_t>(number);
        return true;
    }
    const int64_t number = value.get<int64_t>();
    if (number < min || number > max) return context.Fail("integer out of range");
    out = number;
    return true;
}

bool JsonRecord::ReadUnsignedInteger(const JsonValue& value, uint64_t max, uint64_t& out,
                                     JsonReadContext& context) {
    if (!value.is_number_integer()) return context.Fail("expected an integer");
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > max) return context.Fail("integer out of range");
        out = number;
        return true;
    }
    const int64_t number = value.get<int64_t>();
    // The sign is tested first, since -1 cast to uint64_t becomes 18446744073709551615 and would
    // fit a uint64_t field.
    if (number < 0 || static_cast<uint64_t>(number) > max) return context.Fail("integer out of range");
    out = static_cast<uint64_t>(number);
    return true;
}

bool JsonRecord::ReadBool(const JsonValue& value, bool& out, JsonReadContext& context) {
    if (!value.is_boolean()) return context.Fail("expected true or false");
    out = value.get<bool>();
    return true;
}

bool JsonRecord::ReadString(const JsonValue& value, std::string& out, JsonReadContext& context) {
    if (!value.is_string()) return context.Fail("expected a string");
    out = value.get_ref<const std::string&>();
    return true;
}

}  // namespace engine
