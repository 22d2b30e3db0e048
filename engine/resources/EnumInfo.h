#pragma once
// The names of a registered enumeration, so documents can give its values by name or by number.
// A flag set also accepts an array of names, combined.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class EnumInfo {
public:
    EnumInfo(std::string name, std::type_index type, bool flags,
             std::vector<std::pair<std::string, int64_t>> values);

    const std::string& name() const { return _name; }
    std::type_index type() const { return _type; }
    bool isFlags() const { return _flags; }

    bool ValueOf(std::string_view name, int64_t& out) const;
    // Plain enumerations accept only their named values; flag sets any combination of named bits.
    bool Accepts(int64_t value) const;

private:
    std::string _name;
    std::type_index _type;
    bool _flags;
    std::vector<std::pair<std::string, int64_t>> _values;
};

}  // namespace engine
