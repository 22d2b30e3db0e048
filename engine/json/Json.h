#pragma once
// The engine's JSON adapter over nlohmann-json: documents keep member order as inserted, text is
// written compactly, and parsing reports failure (logged) instead of throwing into game code.
// Headers see only the library's forward declarations. Code outside engine/json and engine/resources
// reads documents through the functions below (and JsonRecord.h), never the library's own members,
// so the library stays replaceable and a header that names JsonValue stays cheap.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A parsed or built document; objects keep their members in insertion order.
using JsonValue = nlohmann::ordered_json;

class Json {
public:
    // Nesting limit for text from outside (server answers): deep enough for every record the game
    // exchanges, shallow enough that a hostile document is refused before anything is built.
    static constexpr size_t kUntrustedMaxDepth = 32;
    // Nesting limit for our own content and saves; only a guard against runaway documents.
    static constexpr size_t kTrustedMaxDepth = 256;

    // Parses a whole document, every byte of the text: empty on malformed text, anything after the
    // document (a NUL byte included) or nesting beyond kTrustedMaxDepth (logged).
    static std::optional<JsonValue> Parse(std::string_view text);
    // Same for text from outside: documents nested deeper than maxDepth are refused before parsing.
    static std::optional<JsonValue> ParseUntrusted(std::string_view text,
                                                   size_t maxDepth = kUntrustedMaxDepth);
    // Depth of the deepest array or object (0 for a scalar), counted without parsing.
    static size_t NestingDepth(std::string_view text, size_t stopAbove);

    // The same two parses for code that sees only the forward declarations: the document is held
    // behind a pointer (null when the text was refused), which needs no complete type to pass on.
    static std::shared_ptr<const JsonValue> ParseShared(std::string_view text);
    static std::shared_ptr<const JsonValue> ParseUntrustedShared(std::string_view text,
                                                                 size_t maxDepth = kUntrustedMaxDepth);

    // Compact text (no spaces or line breaks), members in order, numbers as JsonNumberFormat writes them.
    static std::string Dump(const JsonValue& value);

    // --- reading a document without the library
    static bool IsNull(const JsonValue& value);
    static bool IsObject(const JsonValue& value);
    static bool IsArray(const JsonValue& value);
    // Elements of an array; 0 for anything else.
    static size_t ArraySize(const JsonValue& value);
    // Element `index` of an array; index is below ArraySize.
    static const JsonValue& Element(const JsonValue& array, size_t index);
    // The member called exactly `name`; null when absent or when `object` is not an object.
    static const JsonValue* Member(const JsonValue& object, std::string_view name);
    // The value's text or truth; null or empty when it is not a string or not true/false.
    static const std::string* String(const JsonValue& value);
    static std::optional<bool> Bool(const JsonValue& value);
    // Visits an object's members in document order until `visit` returns false; false if it did.
    // Visits nothing when `object` is not an object.
    static bool ForEachMember(
        const JsonValue& object,
        const std::function<bool(const std::string& key, const JsonValue& value)>& visit);

private:
    static std::optional<JsonValue> ParseWithLimit(std::string_view text, size_t maxDepth);
};

}  // namespace engine
