#pragma once
// What a player left and must find again after a relaunch: the items of both boards (bubbles are
// offers and items on their way out no longer count), the unlock slot's item, the level and the
// unlocked dinosaur types. Read from the running game through its registries.
#include <array>
#include <string>

namespace velquin {

struct GameSnapshot {
    // One word per cell, row by row ("Attack2", "-" for nothing), rows separated by " / ".
    std::string mainBoard;
    std::string equipmentBoard;
    std::string unlockSlot;
    int level = 0;
    std::array<bool, 3> unlockedTypes{};

    // The game registered now; an empty snapshot (level 0) when there is none.
    static GameSnapshot Read();
    // What differs from `other`, as "level 3 != 4; main board ..." text; empty when nothing does.
    std::string Differences(const GameSnapshot& other) const;
};

}  // namespace velquin
