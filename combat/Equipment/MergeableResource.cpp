/*
 * Turns a kind of equipment slot into the Equipment template that a merge item stands for, using
 * the kind's number as the list index.
 */
#include "combat/Equipment/MergeableResource.h"

#include <string>

#include "combat/Equipment/Equipment.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeableResource, field(&MergeableResource::equipmentPrefabs, "equipmentPrefabs"))

const Equipment* MergeableResource::GetEquipmentByType(EquipmentType equipmentType) const {
    const auto index = static_cast<size_t>(equipmentType);
    // The sign is tested apart because the cast turns -1 into a huge index. With three entries,
    // Leg (3) is refused.
    if (static_cast<int>(equipmentType) < 0 || index >= equipmentPrefabs.size()) {
        DebugLogError("MergeableResource has no equipment for slot type " +
                          std::to_string(static_cast<int>(equipmentType)),
                      this);
        return nullptr;
    }
    const Equipment* piece = MergeTemplates::Find<Equipment>(equipmentPrefabs[index]);
    // An entry may exist and still hold no Equipment, so callers have to test for null in this
    // case too.
    if (!piece)
        DebugLogError("MergeableResource entry " + std::to_string(index) + " carries no Equipment", this);
    return piece;
}

}  // namespace Velquin
