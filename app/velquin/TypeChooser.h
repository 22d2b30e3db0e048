#pragma once
// The bot's choice of dinosaur type at home, from a plain picture of the types: which one would
// fight best with what the dinosaur wears, and which of them it may play (unlocked, or unlockable
// with a spare item on the board). It answers with the type arrow a person would press. Kept apart
// from the scene so its choices can be checked on small cases.
#include <vector>

namespace velquin {

struct TypeOption {
    bool unlocked = false;
    // A spare item of the tier its unlock slot asks for waits on the board.
    bool unlockable = false;
    // How well the dinosaur fights as this type with what it wears (Strength); higher is better.
    float strength = 0.0f;
};

class TypeChooser {
public:
    // Another type must beat the current one by this share before the bot switches: a switch
    // costs a leap out and back, and near-equal types are not worth it.
    static constexpr float kSwitchMargin = 1.1f;

    // Health and defense keep the dinosaur standing, the attack and its skill (power, cooldown)
    // take the enemy down: a hit does (attack x power)^2 / defense, so the product of the time to
    // fall and the damage per second measures the whole fight.
    static float Strength(float health, float attack, float defense, float skillPower, float cooldown);

    // The arrow to press: +1 the next type, -1 the previous one, 0 none (stay).
    static int Arrow(int current, const std::vector<TypeOption>& types);
};

}  // namespace velquin
