/*
 * Cuts an address into three views and reads the host out of the middle one. Parse comes first;
 * Host works on the authority it found, and HasHost and HasReservedInvalidHost build on Host.
 * Nothing is copied, so the text given to Parse must outlive the result.
 */
#include "engine/net/HttpAddress.h"

namespace engine {

namespace {

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<HttpAddress> HttpAddress::Parse(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else
        return std::nullopt;
    const size_t end = url.find_first_of("/?#", schemeLength);
    HttpAddress address;
    address.scheme = url.substr(0, schemeLength);
    address.authority = url.substr(schemeLength, end - schemeLength);
    address.rest = end == std::string_view::npos ? std::string_view() : url.substr(end);
    return address;
}

bool HttpAddress::HasHost() const {
    return !Host().empty();
}

std::string_view HttpAddress::Host() const {
    // The last @ ends the user part: a@b@host gives host.
    const size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        // An unclosed bracket yields an empty host, so HasHost is false.
        return close == std::string_view::npos ? std::string_view() : host.substr(1, close - 1);
    }
    return host.substr(0, host.find(':'));
}

bool HttpAddress::HasReservedInvalidHost() const {
    std::string_view host = Host();
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    constexpr std::string_view kDomain = "invalid";
    if (host.size() < kDomain.size()) return false;
    const std::string_view last = host.substr(host.size() - kDomain.size());
    if (!StartsWithNoCase(last, kDomain)) return false;
    // The dot keeps notinvalid out; in games.invalid (13 characters) it sits at index 5.
    return host.size() == kDomain.size() || host[host.size() - kDomain.size() - 1] == '.';
}

}  // namespace engine
