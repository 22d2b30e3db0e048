#include <gtest/gtest.h>

#include <vector>

#include "app/velquin/TypeChooser.h"

using velquin::TypeChooser;
using velquin::TypeOption;

namespace {

TEST(TypeChooser, PressesTheArrowTowardsTheStrongestPlayableType) {
    // Types in order Average, Attack, Defense: unlocked, unlockable, strength.
    struct Case {
        const char* what;
        int current;
        std::vector<TypeOption> types;
        int arrow;
    } cases[] = {
        {"only the first type: stay", 0, {{true, false, 10}, {false, false, 50}, {false, false, 90}}, 0},
        {"a stronger unlocked type next: next",
         0,
         {{true, false, 10}, {true, false, 20}, {false, false, 90}},
         1},
        {"the strongest one before: previous",
         0,
         {{true, false, 10}, {true, false, 20}, {true, false, 30}},
         -1},
        {"barely stronger: not worth the leap",
         0,
         {{true, false, 10}, {true, false, 10.5f}, {false, false, 0}},
         0},
        {"locked but a spare item unlocks it",
         0,
         {{true, false, 10}, {false, true, 20}, {false, false, 90}},
         1},
        {"the current type is the strongest: stay",
         1,
         {{true, false, 10}, {true, false, 40}, {true, false, 30}},
         0},
        {"locked with nothing to unlock it: back to the best",
         2,
         {{true, false, 10}, {true, false, 5}, {false, false, 90}},
         1},
        {"locked, nothing to unlock, a weak way out still",
         1,
         {{true, false, 1}, {false, false, 90}, {false, false, 90}},
         -1},
        {"locked but unlockable and strongest: stay for the unlock",
         2,
         {{true, false, 10}, {false, false, 5}, {false, true, 30}},
         0},
        {"bad current index: nothing", 3, {{true, false, 10}, {true, false, 50}, {true, false, 90}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeChooser::Arrow(c.current, c.types), c.arrow) << c.what;
}

TEST(TypeChooser, StrengthWeighsTheWholeFight) {
    const float base = TypeChooser::Strength(40, 2, 1, 1.5f, 3);
    // Twice the health or the defense doubles it; twice the attack or the skill's power quadruples it,
    // since a hit grows with their square; twice the cooldown halves it.
    EXPECT_FLOAT_EQ(TypeChooser::Strength(80, 2, 1, 1.5f, 3), 2 * base);
    EXPECT_FLOAT_EQ(TypeChooser::Strength(40, 2, 2, 1.5f, 3), 2 * base);
    EXPECT_FLOAT_EQ(TypeChooser::Strength(40, 4, 1, 1.5f, 3), 4 * base);
    EXPECT_FLOAT_EQ(TypeChooser::Strength(40, 2, 1, 3.0f, 3), 4 * base);
    EXPECT_FLOAT_EQ(TypeChooser::Strength(40, 2, 1, 1.5f, 6), base / 2);
    // A defense below 1 counts as 1, as it does in a hit; no skill, no strength.
    EXPECT_FLOAT_EQ(TypeChooser::Strength(40, 2, 0.5f, 1.5f, 3), base);
    EXPECT_FLOAT_EQ(TypeChooser::Strength(40, 2, 1, 0.0f, 3), 0.0f);
}

}  // namespace
