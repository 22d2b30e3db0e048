#pragma once
// Receives the attack animations' events on the enemy's model and does nothing with them: the
// enemy's clips may carry the same events as the player's, while its patterns time their hits.
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class EnemyAnimationEvent : public VQBehaviour {
public:
    void StartSkillEffect() {}
    void EndAnim() {}
};

}  // namespace Velquin
