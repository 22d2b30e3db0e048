/*
 * Collects encoded key=value pairs joined by '&' and appends them to an address.
 */
#include "engine/net/QueryString.h"

#include "engine/net/UrlEncode.h"

namespace engine {

QueryString& QueryString::Add(std::string_view key, std::string_view value) {
    if (!_text.empty()) _text += '&';
    _text += UrlEncode(key);
    _text += '=';
    _text += UrlEncode(value);
    return *this;
}

QueryString& QueryString::Add(std::string_view key, long long value) {
    return Add(key, std::to_string(value));
}

std::string QueryString::AppendTo(std::string_view url) const {
    std::string result(url);
    if (_text.empty()) return result;
    // An address that already has a query is continued: "a?x=1" with "y=2" gives "a?x=1&y=2".
    result += url.find('?') == std::string_view::npos ? '?' : '&';
    result += _text;
    return result;
}

}  // namespace engine
