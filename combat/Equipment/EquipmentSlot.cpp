/*
 * Turns the item in a merge grid slot into equipment worn by the dinosaur. Awake subscribes to the
 * grid slot's set and unset events, which lead to Equip and Unequip. Equip clones the item's piece
 * under the containers, adds each clone to the player and lets the first one set the skill
 * buttons; Unequip reverses this from _lastEquipments, the record of what this slot placed.
 */
#include "combat/Equipment/EquipmentSlot.h"

#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Equipment/MergeableResource.h"
#include "combat/Fight/FightHost.h"
#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(EquipmentSlot, field(&EquipmentSlot::equipmentContainers, "equipmentContainers"),
                      field(&EquipmentSlot::equipmentType, "equipmentType"))

engine::Event<> EquipmentSlot::onEquipmentChange;

// Only the two registered fields are copied. If _lastEquipments came along too, the copy's Unequip
// would destroy clones that the original still wears.
EquipmentSlot::EquipmentSlot(const EquipmentSlot& other)
    : VQBehaviour(other),
      equipmentContainers(other.equipmentContainers),
      equipmentType(other.equipmentType) {}

void EquipmentSlot::SetPlayInteractable(bool interactable) const {
    // Only the hand piece's skill decides whether a fight can start.
    FightHost* g = FightHost::OfRegisteredGame();
    if (g && equipmentType == EquipmentType::Hand) g->SetPlayInteractable(interactable);
}

MergeGridSlot* EquipmentSlot::mergeGridSlot() const {
    return _mergeGridSlot.get();
}

void EquipmentSlot::Awake() {
    VQBehaviour::Awake();
    _mergeGridSlot = gameObject()->GetComponent<MergeGridSlot>();
    MergeGridSlot* slot = _mergeGridSlot.get();
    if (!slot) {
        DebugLogError("EquipmentSlot needs a MergeGridSlot on its object", this);
        return;
    }
    _onSet = slot->onSetObject.Subscribe(*this, [this] { Equip(); });
    _onUnset = slot->onUnsetObject.Subscribe(*this, [this] { Unequip(); });
    // An item may have been put in before this creation step (a board loaded earlier in the batch).
    if (!slot->IsEmpty()) Equip();
}

// Unequip comes first, so each early return below leaves the slot bare. A successful change raises
// onEquipmentChange twice: once from Unequip, once at the end.
void EquipmentSlot::Equip() {
    Unequip();
    MergeGridSlot* slot = _mergeGridSlot.get();
    MergeGridObject* item = slot ? slot->gridObject() : nullptr;
    if (!item) return;
    const auto* resource = item->gameObject()->GetComponentInChildren<MergeableResource>();
    if (!resource) {
        DebugLogError("The item in an equipment slot has no MergeableResource", item);
        return;
    }
    const Equipment* prefab = resource->GetEquipmentByType(equipmentType);
    if (!prefab) return;

    Player* p = PLAYER.get();
    for (const engine::Ref<engine::Transform>& container : equipmentContainers) {
        engine::Transform* parent = container.get();
        if (!parent) continue;
        Equipment* clone = engine()->Instantiate(*prefab, parent->gameObject());
        if (!clone) continue;
        _lastEquipments.emplace_back(clone);
        clone->ResetVisualLocalTransform();
        // Runs once per clone, and Unequip calls its counterpart once per live clone: two
        // containers give two calls each way.
        if (p) p->Equip(clone, equipmentType);
    }
    // The worn clone hands over its own skill, so the skill button fires a skill that lives in the
    // scene (the template's never runs).
    Equipment* worn = _lastEquipments.empty() ? nullptr : _lastEquipments.front().get();
    // Several clones still set the skill once. A piece without a giver leaves the skill buttons
    // and the play button as Unequip left them.
    if (EquipmentSkillGiver* giver = worn ? worn->equipmentSkillGiver.get() : nullptr) {
        giver->EquipSkill();
        SetPlayInteractable(true);
    }
    onEquipmentChange.Raise();
}

void EquipmentSlot::Unequip() {
    Player* p = PLAYER.get();
    for (const engine::Ref<Equipment>& piece : _lastEquipments) {
        Equipment* clone = piece.get();
        if (!clone) continue;
        // The giver is reached through the clone, so the buttons are emptied before the clone is
        // destroyed.
        if (EquipmentSkillGiver* giver = clone->equipmentSkillGiver.get()) {
            giver->UnequipSkill();
            SetPlayInteractable(false);
        }
        if (p) p->Unequip(equipmentType);
        engine()->Destroy(clone->gameObject());
    }
    _lastEquipments.clear();
    onEquipmentChange.Raise();
}

}  // namespace Velquin
