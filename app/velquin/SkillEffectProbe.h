#pragma once
// An observer put beside the player model's animation event receiver: the engine sends it the
// same "StartSkillEffect" events the skills get, so a watcher learns when a fired skill's effect
// came without the fight knowing it is watched.
#include <functional>

#include "engine/core/Component.h"

namespace velquin {

class SkillEffectProbe : public engine::Component {
public:
    // Defined beside the event registration, which a static library keeps only with its neighbours.
    SkillEffectProbe();

    // Called at every effect event of the model's attack animations.
    std::function<void()> onSkillEffect;

    void StartSkillEffect();
};

}  // namespace velquin
