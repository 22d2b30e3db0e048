/*
 * Checks the two steps that turn a fight into stick and button input: choosing an action from a
 * snapshot of the fight, and turning a world direction into a stick position for the current
 * camera. Both are driven by tables of hand-made inputs, with no scene or engine running. Chosen
 * actions are compared as short text, so a failure prints the decision in words.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/velquin/AutoplayBot.h"
#include "app/velquin/FightPilot.h"

using namespace velquin;
using engine::Vector2;

namespace {

std::string Describe(const FightAction& a) {
    switch (a.kind) {
        case FightAction::Kind::Idle:
            return "idle";
        case FightAction::Kind::FireAttack:
            return "attack";
        case FightAction::Kind::FireSupport:
            return "support";
        case FightAction::Kind::Steer: {
            char text[48];
            // Two decimals absorb float noise, but the sign of zero still shows: a component of
            // -0.0 prints as "-0.00" and would not match "0.00".
            std::snprintf(text, sizeof text, "steer %.2f %.2f", a.direction.x, a.direction.y);
            return text;
        }
    }
    // No expected text is "?", so a kind of action without a case above fails its row.
    return "?";
}

// The rows also fix which rule wins. Leaving a marker comes before everything, even for a player
// who cannot act; next comes being unable to act, then heading for the open when stuck. Support
// may fire out of reach, attack may not. The way out of a marker is the direction away from its
// centre plus half of that turned a quarter anticlockwise: (-1, 0) + (0, -0.5), scaled to length
// 1, gives -0.89 -0.45.
TEST(FightPilot, ClosesInFiresWhenReadyAndKeepsOutOfMarkedAttacks) {
    struct Case {
        const char* what;
        FightView view;
        const char* expected;
    } cases[] = {
        // me, enemy, reach, attack ready, support ready, can act, missing, threats, stuck, open
        {"far away: close in", {{0, 0}, {10, 0}, 3.0f, true, false, true, false, {}}, "steer 1.00 0.00"},
        {"in reach and ready: attack", {{0, 0}, {2.5f, 0}, 3.0f, true, true, true, false, {}}, "attack"},
        {"in reach, cooling down: support",
         {{0, 0}, {2.5f, 0}, 3.0f, false, true, true, false, {}},
         "support"},
        {"in reach, nothing ready: stay", {{0, 0}, {2.0f, 0}, 3.0f, false, false, true, false, {}}, "idle"},
        {"in reach but beyond the approach: edge in",
         {{0, 0}, {0, 2.8f}, 3.0f, false, false, true, false, {}},
         "steer 0.00 1.00"},
        {"frozen: nothing", {{0, 0}, {10, 0}, 3.0f, true, true, false, false, {}}, "idle"},
        {"in reach but missing: closer",
         {{0, 0}, {2.0f, 0}, 3.0f, false, false, true, true, {}},
         "steer 1.00 0.00"},
        {"close and missing: stay", {{0, 0}, {0.8f, 0}, 3.0f, false, false, true, true, {}}, "idle"},
        // Out of the marker, away from its centre and turned towards the enemy's side.
        {"inside a marker: out, even when ready",
         {{0, 0}, {2.0f, 0}, 3.0f, true, true, true, false, {{{2.0f, 0}, 3.0f}}},
         "steer -0.89 -0.45"},
        {"beside a marker: it does not matter",
         {{0, 0}, {9.0f, 0}, 3.0f, true, true, true, false, {{{9.0f, 0}, 3.0f}}},
         "support"},
        // Missing however close it stands: back to the open middle, then the usual choices there.
        {"stuck: to the open",
         {{0, 0}, {2.0f, 0}, 9.0f, true, true, true, true, {}, true, {0, -5.0f}},
         "steer 0.00 -1.00"},
        {"stuck in the open: attack",
         {{0, -4.5f}, {0, -2.0f}, 9.0f, true, true, true, true, {}, true, {0, -5.0f}},
         "attack"},
        {"stuck in a marker: out first",
         {{0, 0}, {2.0f, 0}, 3.0f, true, true, true, true, {{{2.0f, 0}, 3.0f}}, true, {0, -5.0f}},
         "steer -0.89 -0.45"},
        {"stuck and frozen: nothing",
         {{0, 0}, {2.0f, 0}, 9.0f, true, true, false, true, {}, true, {0, -5.0f}},
         "idle"},
        {"frozen in a marker: still out",
         {{0, 1}, {0, 0}, 3.0f, true, true, false, false, {{{0, 0}, 2.0f}}},
         "steer -0.45 0.89"},
    };
    // One pilot answers all the rows, so an expected action must not depend on the views decided
    // before it.
    FightPilot pilot;
    for (const Case& c : cases) EXPECT_EQ(Describe(pilot.Decide(c.view)), c.expected) << c.what;
}

// The stick holds the amounts of the right and forward axes that add up to the world direction,
// scaled to length 1. With the tilted camera, (3, 3) takes 3 of right and 6 of the half-length
// forward, and (3, 6) / 6.708 is (0.447, 0.894); a plain dot product would favour right instead.
TEST(FightPilot, TheStickIsWorkedOutInTheCamerasFrame) {
    struct Case {
        Vector2 world, right, forward, stick;
    } cases[] = {
        {{0, 1}, {1, 0}, {0, 1}, {0, 1}},               // camera looking along +z
        {{0, 1}, {-1, 0}, {0, -1}, {0, -1}},            // camera turned around: push down to go +z
        {{1, 0}, {0, -1}, {1, 0}, {0, 1}},              // camera looking along +x
        {{3, 3}, {1, 0}, {0, 0.5f}, {0.447f, 0.894f}},  // a tilted camera's short forward axis
    };
    for (const Case& c : cases) {
        const Vector2 s = AutoplayBot::StickFor(c.world, c.right, c.forward);
        EXPECT_NEAR(s.x, c.stick.x, 1e-3f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-3f);
        EXPECT_NEAR(s.magnitude(), 1.0f, 1e-4f);
    }
}

}  // namespace
