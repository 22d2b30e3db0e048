#include "engine/json/Json.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/json/JsonWriter.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

enum class Byte : unsigned char { Plain, Quote, Open, Close };

// Only quotes and brackets matter to the scan; everything else (most of a pretty-printed document:
// spaces, names, numbers) is stepped over by one look-up.
constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> bytes{};
    bytes['"'] = Byte::Quote;
    bytes['['] = bytes['{'] = Byte::Open;
    bytes[']'] = bytes['}'] = Byte::Close;
    return bytes;
}();

// Past the string whose opening quote is just before `from`: a quote ends it unless an odd run of
// backslashes stands before it. The end of the text when it never ends.
const char* SkipString(const char* from, const char* end) {
    for (const char* p = from; p < end;) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        if (quote == nullptr) return end;
        size_t backslashes = 0;
        for (const char* b = quote; b > from && b[-1] == '\\'; --b) ++backslashes;
        if (backslashes % 2 == 0) return quote + 1;
        p = quote + 1;
    }
    return end;
}

}  // namespace

size_t Json::NestingDepth(std::string_view text, size_t stopAbove) {
    size_t depth = 0;
    size_t deepest = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        switch (kBytes[static_cast<unsigned char>(*p++)]) {
            case Byte::Plain:
                break;
            case Byte::Quote:
                p = SkipString(p, end);
                break;
            case Byte::Open:
                deepest = std::max(deepest, ++depth);
                if (deepest > stopAbove) return deepest;
                break;
            case Byte::Close:
                if (depth > 0) --depth;
                break;
        }
    }
    return deepest;
}

std::optional<JsonValue> Json::Parse(std::string_view text) {
    return ParseWithLimit(text, kTrustedMaxDepth);
}

std::optional<JsonValue> Json::ParseUntrusted(std::string_view text, size_t maxDepth) {
    return ParseWithLimit(text, maxDepth);
}

// The depth is checked on the raw text first, so a hostile document costs one scan and no allocation.
std::optional<JsonValue> Json::ParseWithLimit(std::string_view text, size_t maxDepth) {
    // A depth equal to the limit passes: with maxDepth 2, [[1]] is parsed and [[[1]]] is refused
    // at its third bracket.
    if (NestingDepth(text, maxDepth) > maxDepth) {
        Log::Error("JSON document refused: nested deeper than " + std::to_string(maxDepth) + " levels");
        return std::nullopt;
    }
    // The parser takes a NUL byte for the end of the input, so "{}" NUL "garbage" would pass. JSON
    // text holds no raw NUL anywhere (inside strings it must be escaped), so one is refused outright.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        Log::Error("JSON parse failed at byte " + std::to_string(nul + 1) + ": a NUL byte in the text");
        return std::nullopt;
    }
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::parse_error& error) {
        // Only the position: the text itself may come from outside and carry anything.
        Log::Error("JSON parse failed at byte " + std::to_string(error.byte));
    } catch (const JsonValue::exception&) {
        Log::Error("JSON parse failed");
    }
    return std::nullopt;
}

namespace {

std::shared_ptr<const JsonValue> Share(std::optional<JsonValue> document) {
    return document ? std::make_shared<const JsonValue>(std::move(*document)) : nullptr;
}

}  // namespace

std::shared_ptr<const JsonValue> Json::ParseShared(std::string_view text) {
    return Share(Parse(text));
}

std::shared_ptr<const JsonValue> Json::ParseUntrustedShared(std::string_view text, size_t maxDepth) {
    return Share(ParseUntrusted(text, maxDepth));
}

std::string Json::Dump(const JsonValue& value) {
    JsonWriter writer;
    writer.Value(value);
    return writer.TakeText();
}

bool Json::IsNull(const JsonValue& value) {
    return value.is_null();
}

bool Json::IsObject(const JsonValue& value) {
    return value.is_object();
}

bool Json::IsArray(const JsonValue& value) {
    return value.is_array();
}

// Zero for an object too, so a loop over the elements simply does not run.
size_t Json::ArraySize(const JsonValue& value) {
    return value.is_array() ? value.size() : 0;
}

// No check is made here: the value must be an array and index below ArraySize.
const JsonValue& Json::Element(const JsonValue& array, size_t index) {
    return array[index];
}

// The pointer leads into the object and must not outlive it. A member holding JSON null gives a
// non-null pointer, which tells it from an absent one.
const JsonValue* Json::Member(const JsonValue& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const std::string* Json::String(const JsonValue& value) {
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

// No conversion: 0, 1 and "true" give nullopt, which a caller must keep apart from false.
std::optional<bool> Json::Bool(const JsonValue& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

// False means that visit stopped the walk. A value that is not an object counts as a finished walk
// without visits.
bool Json::ForEachMember(const JsonValue& object,
                         const std::function<bool(const std::string& key, const JsonValue& value)>& visit) {
    if (!object.is_object()) return true;
    for (const auto& [key, value] : object.items())
        if (!visit(key, value)) return false;
    return true;
}

}  // namespace engine
