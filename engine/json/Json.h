#pragma once
// The engine's JSON adapter over nlohmann-json: documents keep member order as inserted, text is
// written compactly, and parsing reports failure (logged) instead of throwing into game code.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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

    // Compact text (no spaces or line breaks), members in order, numbers in the reference form.
    static std::string Dump(const JsonValue& value);

private:
    static std::optional<JsonValue> ParseWithLimit(std::string_view text, size_t maxDepth);
};

}  // namespace engine
