#pragma once
// One wearable piece: its stat bonuses and the skill it gives, if any. Templates live in the merge
// items' data; the equipment slots wear clones of them on the dinosaur.
#include <cstdint>

#include "engine/core/Ref.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class EquipmentSkillGiver;

class Equipment : public VQBehaviour {
public:
    int32_t healthPoint = 0;
    int32_t attack = 0;
    int32_t defense = 0;
    int32_t speed = 0;
    engine::Ref<EquipmentSkillGiver> equipmentSkillGiver;

    // Stops the piece's transform tweens and pops it in from scale 0 with a slight overshoot.
    void ResetVisualLocalTransform();
};

}  // namespace Velquin
