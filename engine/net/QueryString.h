#pragma once
// Builds a query string "key=value&key=value" with both sides percent-encoded, in the order added.
#include <string>
#include <string_view>

namespace engine {

class QueryString {
public:
    QueryString& Add(std::string_view key, std::string_view value);
    QueryString& Add(std::string_view key, long long value);

    // The pairs joined by '&', without a leading '?'.
    const std::string& Text() const { return _text; }
    bool Empty() const { return _text.empty(); }
    // url followed by '?' (or '&' when url already has a query) and the pairs; url alone when empty.
    std::string AppendTo(std::string_view url) const;

private:
    std::string _text;
};

}  // namespace engine
