#pragma once
// The kinds of equipment slot; the value also indexes MergeableResource::equipmentPrefabs.
namespace Velquin {

enum class EquipmentType { Hand = 0, Head = 1, Body = 2, Leg = 3 };

constexpr int kEquipmentTypeCount = 4;

}  // namespace Velquin
