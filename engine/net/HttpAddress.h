#pragma once
// The parts of an http or https address that the engine looks at before using it.
#include <optional>
#include <string_view>

namespace engine {

struct HttpAddress {
    std::string_view scheme;     // "http://" or "https://", as written
    std::string_view authority;  // [user@]host[:port]
    std::string_view rest;       // path, query and fragment

    // Nothing unless the address starts with http:// or https:// (in any letter case).
    static std::optional<HttpAddress> Parse(std::string_view url);
    // Whether the authority names a host: a name, or an IPv6 address in brackets.
    bool HasHost() const;
    // The host of the authority: without user, port or the brackets of an IPv6 address.
    std::string_view Host() const;
    // A name under the reserved top-level domain "invalid" (in any letter case, with or without the
    // final dot): it never resolves, so asking the resolver about it only costs its timeout.
    bool HasReservedInvalidHost() const;
};

}  // namespace engine
