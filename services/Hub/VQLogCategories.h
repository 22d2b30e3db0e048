#pragma once
// The categories of service-layer debug logging a configuration can switch on, as a flag set.
#include <cstdint>

namespace Velquin::GameUtils {

enum class VQLogCategories : int32_t {
    None = 0,
    GUResourceLoad = 1,
    GURequests = 2,
    ApplovinMax = 4,
};

constexpr VQLogCategories operator|(VQLogCategories a, VQLogCategories b) {
    return static_cast<VQLogCategories>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr VQLogCategories operator&(VQLogCategories a, VQLogCategories b) {
    return static_cast<VQLogCategories>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Whether `set` holds every flag of `flag`.
constexpr bool HasFlag(VQLogCategories set, VQLogCategories flag) {
    return flag != VQLogCategories::None && (set & flag) == flag;
}

}  // namespace Velquin::GameUtils
