#pragma once
// Listing, flag selection and random choice over the values of an enumeration.
//
// C++ cannot list an enumeration's values, so an enumeration used here declares them once, beside
// itself, in declaration order, as a function found by argument-dependent lookup:
//     constexpr std::array<MergeFamily, 8> VqEnumValues(MergeFamily) { return {MergeFamily::None, ...}; }
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/math/Random.h"

namespace Velquin {

template <class T>
concept VqListedEnum = std::is_enum_v<T> && requires(T value) {
    VqEnumValues(value);
};

class VQEnumExtensions {
public:
    // Every value of T in declaration order.
    template <VqListedEnum T>
    static std::vector<T> GetAllItems() {
        const auto values = VqEnumValues(T{});
        return std::vector<T>(values.begin(), values.end());
    }

    // In declaration order, every value of T whose bits all lie within `flags`; a value 0 always does.
    template <VqListedEnum T>
    static std::vector<T> GetAllSelectedItems(T flags) {
        const uint64_t selected = Bits(flags);
        std::vector<T> out;
        for (T value : VqEnumValues(T{}))
            if ((Bits(value) & selected) == Bits(value)) out.push_back(value);
        return out;
    }

    // A uniformly chosen value of T; T{} for an enumeration that lists no values.
    template <VqListedEnum T>
    static T RandomEnumValue(engine::Random& R) {
        const auto values = VqEnumValues(T{});
        if (values.empty()) return T{};
        return values[static_cast<size_t>(R.Range(0, static_cast<int>(values.size())))];
    }

private:
    template <class T>
    static uint64_t Bits(T value) {
        return static_cast<uint64_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(value));
    }
};

}  // namespace Velquin
