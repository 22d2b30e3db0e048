#pragma once
// On an equipment piece: the skill it puts on the fight's skill button and its home preview, one
// per dinosaur type.
#include <vector>

#include "engine/core/Ref.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class SkillBase;
class SkillHolder;

class EquipmentSkillGiver : public VQBehaviour {
public:
    // True: the attack-skill buttons; false: the support-skill buttons.
    bool isOffensiveSkill = false;
    // Indexed by the player's current PlayerDinosaurType.
    std::vector<engine::Ref<SkillBase>> skill;

    // Hands the current type's skill to the fight button and then to its preview.
    void EquipSkill();
    // Empties the same two buttons.
    void UnequipSkill();

private:
    // The fight button and its preview for this giver's kind of skill (either may be null).
    SkillHolder* FightButton() const;
    SkillHolder* PreviewButton() const;
};

}  // namespace Velquin
