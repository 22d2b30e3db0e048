#include "combat/Skills/SkillAnimatorEvent.h"

#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(SkillAnimatorEvent)

void SkillAnimatorEvent::StartSkillEffect() {
    if (SkillBase* skill = currentSkillUsed.get()) skill->StartSkillEffect();
}

void SkillAnimatorEvent::EndAnim() {
    if (Player* p = PLAYER.get()) p->canMove = true;
}

}  // namespace Velquin
