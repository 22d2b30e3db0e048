#pragma once
// Percent-encoding of a query key or value: the unreserved characters A-Z a-z 0-9 - . _ ~ stay as they
// are, every other byte becomes %XX (upper-case hex), so a value can never add a parameter of its own.
#include <string>
#include <string_view>

namespace engine {

std::string UrlEncode(std::string_view text);

}  // namespace engine
