#pragma once
// On a merge item's tier visual: the equipment piece the item becomes in each kind of slot.
#include <vector>

#include "combat/Equipment/EquipmentType.h"
#include "framework/Core/VQBehaviour.h"
#include "merge/Data/MergeTemplate.h"

namespace Velquin {

class Equipment;

class MergeableResource : public VQBehaviour {
public:
    // Entry i: the piece (a template carrying an Equipment) for a slot of EquipmentType i.
    std::vector<MergeTemplate> equipmentPrefabs;

    // The template's Equipment, or null (logged) when the list has no entry for the type.
    const Equipment* GetEquipmentByType(EquipmentType equipmentType) const;
};

}  // namespace Velquin
