#pragma once
// The bot's choices in a fight, from a plain picture of it on the ground plane (x, z): keep out of
// an attack whose marker shows, fire the attack skill when it is ready and the enemy in its reach,
// fire the support skill when ready, otherwise close in; when its attacks keep missing, walk back
// into the open. Kept apart from the scene so its choices
// can be checked on small cases.
#include <vector>

#include "engine/math/Vector2.h"

namespace velquin {

// A telegraphed attack: its marker shows and it reaches `radius` from `centre`.
struct Threat {
    engine::Vector2 centre;
    float radius = 0.0f;
};

struct FightView {
    engine::Vector2 me;
    engine::Vector2 enemy;
    // How far the attack skill reaches (0 without one).
    float attackReach = 0.0f;
    bool attackReady = false;
    bool supportReady = false;
    // The dinosaur can take orders (not frozen, not in the middle of a skill).
    bool canAct = true;
    // The last attacks did not land (a tree in the way, the enemy out of the cone): get close.
    bool missing = false;
    std::vector<Threat> threats;
    // The attacks keep missing however close the bot stands (a trunk or a wall between the two):
    // it walks back into the open middle of the arena, `open`, where the enemy comes to it.
    bool stuck = false;
    engine::Vector2 open{};
};

struct FightAction {
    enum class Kind { Idle, Steer, FireAttack, FireSupport };
    Kind kind = Kind::Idle;
    // Where to go on the ground (unit length) when steering.
    engine::Vector2 direction;
};

class FightPilot {
public:
    // Room kept beyond a marker's edge when stepping out of it.
    static constexpr float kSafetyMargin = 1.0f;
    // Closing in stops this share of the reach short of the enemy, so a skill lands.
    static constexpr float kApproachShare = 0.75f;
    // ... and this share when the attacks keep missing.
    static constexpr float kCloseShare = 0.3f;
    // Near enough to the open middle when stuck.
    static constexpr float kOpenRadius = 1.5f;

    FightAction Decide(const FightView& view) const;

private:
    static bool Inside(const Threat& threat, engine::Vector2 point);
    static FightAction Escape(const FightView& view, const Threat& threat);
};

}  // namespace velquin
