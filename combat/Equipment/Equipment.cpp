/*
 * Registers the wearable piece's fields and the slot kinds under their data names, and grows a
 * freshly worn piece from nothing to full size.
 */
#include "combat/Equipment/Equipment.h"

#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Equipment/EquipmentType.h"
#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"

namespace Velquin {

VQ_REGISTER_ENUM(EquipmentType, {EquipmentType::Hand, "Hand"}, {EquipmentType::Head, "Head"},
                 {EquipmentType::Body, "Body"}, {EquipmentType::Leg, "Leg"})

VQ_REGISTER_COMPONENT(Equipment, field(&Equipment::healthPoint, "healthPoint"),
                      field(&Equipment::attack, "attack"), field(&Equipment::defense, "defense"),
                      field(&Equipment::speed, "speed"),
                      field(&Equipment::equipmentSkillGiver, "equipmentSkillGiver"))

namespace {
constexpr float kPopInTime = 0.25f;
}

void Equipment::ResetVisualLocalTransform() {
    engine::Transform* t = transform();
    // A scale tween still running from an earlier pop-in would fight the new one over the same
    // value, so it ends first.
    engine::Tweens::KillTweensOf(*t, false);
    // The piece vanishes before the tween is set up, and it ends at scale one whatever scale its
    // template had.
    t->SetLocalScale(engine::Vector3::zero());
    engine::Tweens::Scale(*t, engine::Vector3::one(), kPopInTime).SetEase(engine::Ease::OutBack);
}

}  // namespace Velquin
