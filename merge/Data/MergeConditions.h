#pragma once
// Flags that relax the tier rule of a merge.
#include <cstdint>

enum class MergeConditions : int32_t {
    Default = 0,
    IgnoreTier = 1,
};

inline bool HasIgnoreTier(MergeConditions conditions) {
    return (static_cast<int32_t>(conditions) & static_cast<int32_t>(MergeConditions::IgnoreTier)) != 0;
}
