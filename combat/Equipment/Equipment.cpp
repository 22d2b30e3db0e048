#include "combat/Equipment/Equipment.h"

#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Equipment/EquipmentType.h"
#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"

namespace Velquin {

VQ_REGISTER_ENUM(EquipmentType, {EquipmentType::Hand, "Hand"}, {EquipmentType::Head, "Head"},
                 {EquipmentType::Body, "Body"}, {EquipmentType::Leg, "Leg"})

// A piece only adds to the stats, up to their caps: a negative one could leave the dinosaur without
// health, attack or pace.
VQ_REGISTER_COMPONENT(Equipment, field(&Equipment::healthPoint, "healthPoint", engine::Within(0, 9999)),
                      field(&Equipment::attack, "attack", engine::Within(0, 999)),
                      field(&Equipment::defense, "defense", engine::Within(0, 999)),
                      field(&Equipment::speed, "speed", engine::Within(0, 99)),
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
