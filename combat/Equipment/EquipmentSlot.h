#pragma once
// Beside a grid slot of the equipment board: wears the piece that the slot's item stands for on the
// dinosaur (clones under each container, stats, skill) and takes it off when the item leaves.
#include <vector>

#include "combat/Equipment/EquipmentType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class Equipment;
class MergeGridSlot;

class EquipmentSlot : public VQBehaviour {
public:
    // After every Equip and every Unequip of any slot.
    static engine::Event<> onEquipmentChange;

    // Attachment points on the dinosaur's model; one clone under each, in order.
    std::vector<engine::Ref<engine::Transform>> equipmentContainers;
    EquipmentType equipmentType = EquipmentType::Hand;

    EquipmentSlot() = default;
    // A copy listens to its own grid slot anew at its creation step.
    EquipmentSlot(const EquipmentSlot& other);

    // Wears the piece of the item now in the grid slot (taking off what this slot wore first).
    void Equip();
    // Takes off everything this slot placed.
    void Unequip();

    MergeGridSlot* mergeGridSlot() const;
    const std::vector<engine::Ref<Equipment>>& lastEquipments() const { return _lastEquipments; }

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(EquipmentSlot)

    void SetPlayInteractable(bool interactable) const;

    engine::Ref<MergeGridSlot> _mergeGridSlot;
    std::vector<engine::Ref<Equipment>> _lastEquipments;
    engine::ScopedConnection _onSet;
    engine::ScopedConnection _onUnset;
};

}  // namespace Velquin
