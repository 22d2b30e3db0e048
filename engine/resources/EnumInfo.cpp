/*
 * Looks enumeration values up by name and checks numbers against the named ones, walking the
 * stored pairs in order.
 */
#include "engine/resources/EnumInfo.h"

namespace engine {

EnumInfo::EnumInfo(std::string name, std::type_index type, bool flags,
                   std::vector<std::pair<std::string, int64_t>> values)
    : _name(std::move(name)), _type(type), _flags(flags), _values(std::move(values)) {}

bool EnumInfo::ValueOf(std::string_view name, int64_t& out) const {
    for (const auto& [n, v] : _values) {
        if (n != name) continue;
        out = v;
        return true;
    }
    return false;
}

bool EnumInfo::Accepts(int64_t value) const {
    if (_flags) {
        int64_t known = 0;
        for (const auto& entry : _values) known |= entry.second;
        // With named bits 1, 2 and 4, known is 7: 5 passes, 8 is refused, and 0 always passes.
        return (value & ~known) == 0;
    }
    for (const auto& entry : _values)
        if (entry.second == value) return true;
    return false;
}

}  // namespace engine
