#pragma once
// A fighter's authored stats: the base values before level and equipment, and the per-level gains.
#include <cstdint>

namespace Velquin {

struct EntityStats {
    int32_t baseMaxHealthPoint = 0;
    float baseAttackPower = 0.0f;
    float baseDefense = 0.0f;
    // World units per second.
    float baseSpeed = 0.0f;
    int32_t addedHealthPerLevel = 0;
    float addedAttackPerLevel = 0.0f;
    float addedDefensePerLevel = 0.0f;
};

}  // namespace Velquin
