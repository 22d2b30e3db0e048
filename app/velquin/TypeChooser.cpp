#include "app/velquin/TypeChooser.h"

#include <algorithm>

namespace velquin {

float TypeChooser::Strength(float health, float attack, float defense, float skillPower, float cooldown) {
    const float hit = attack * skillPower;
    return std::max(health, 0.0f) * std::max(defense, 1.0f) * hit * hit / std::max(cooldown, 0.1f);
}

int TypeChooser::Arrow(int current, const std::vector<TypeOption>& types) {
    const int n = static_cast<int>(types.size());
    if (n < 2 || current < 0 || current >= n) return 0;
    const auto playable = [&](int t) {
        return types[static_cast<size_t>(t)].unlocked || types[static_cast<size_t>(t)].unlockable;
    };
    int best = -1;
    for (int t = 0; t < n; ++t)
        if (playable(t) &&
            (best < 0 || types[static_cast<size_t>(t)].strength > types[static_cast<size_t>(best)].strength))
            best = t;
    if (best < 0 || best == current) return 0;
    // A playable type is left only for a clearly stronger one; a locked one with nothing to unlock
    // it leaves the dinosaur without a fight, so it is always left.
    if (playable(current) && types[static_cast<size_t>(best)].strength <=
                                 types[static_cast<size_t>(current)].strength * kSwitchMargin)
        return 0;
    // The arrows go round the types: the shorter way.
    const int forward = (best - current + n) % n;
    return forward <= n - forward ? 1 : -1;
}

}  // namespace velquin
