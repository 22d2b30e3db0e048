#pragma once
// One merge family as authored data: its tier visuals, the families its objects may be dropped
// onto, and what follows its top tier. Answers the merge question for objects of this family.
#include <memory>
#include <vector>

#include "engine/resources/DataAsset.h"
#include "merge/Data/FamilyMergeCondition.h"
#include "merge/Data/MergeConditions.h"
#include "merge/Data/MergeFamily.h"
#include "merge/Data/MergeTemplate.h"
#include "merge/Data/ResultCanMergeWith.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Velquin {
class SO_MergeDatas;
class MergeGridObject;
}  // namespace Velquin

// Authored fields are public so tools and tests can build a family in code; nothing writes them at
// run time.
class SO_MergeFamily : public engine::DataAsset {
public:
    MergeFamily mergeFamilyType = MergeFamily::None;
    // A MergeGridObjectMergeable template; may be empty (the catalogue's base object is used).
    Velquin::MergeTemplate _prefabBaseObject;
    MergeConditions selfMergeConditions = MergeConditions::Default;
    // Entry i is the visual of tier i.
    std::vector<Velquin::MergeTemplate> listPrefabTier;
    bool hasNextFamily = false;
    MergeFamily nextFamily = MergeFamily::None;
    bool _needSpecificObjectToUpgradeFamily = false;
    MergeFamily _specificObjectFamily = MergeFamily::None;
    int _specificObjectTier = 0;
    std::vector<FamilyMergeCondition> _listAdditionalFamiliesYouCanMergeWith;

    const Velquin::MergeTemplate& prefabBaseObject() const { return _prefabBaseObject; }
    // The catalogue this family belongs to (the one loaded from "MergeDatas").
    static std::shared_ptr<Velquin::SO_MergeDatas> mergeDatas();

    // Empty when tier < 0 or tier >= the number of tiers.
    Velquin::MergeTemplate GetTier(int tier) const;
    bool DoesTierExist(int tier) const;
    // The family's own base object, else the catalogue's.
    Velquin::MergeTemplate GetPrefabBaseObject() const;
    // A new object of this family at the scene's top level, in no grid; null when there is no base
    // object to make it from.
    Velquin::MergeGridObject* CreateObject(int tier) const;

    bool CanMergeWithFamily(MergeFamily familyYouTryToMergeWith) const;
    // Asked of the dropped object's family about the object under it.
    ResultCanMergeWith CanMergeWith(int yourOwnTier, MergeFamily yourTargetFamily, int yourTargetTier,
                                    bool hasCheckedTargetFamily) const;

    bool _CheckMergeConditions(MergeConditions mergeConditions, int yourOwnTier,
                               const SO_MergeFamily& yourTargetFamilySO, int yourTargetTier) const;
    bool _CheckMergeUpgradeFamily(int yourOwnTier, const SO_MergeFamily& yourTargetFamilySO,
                                  int yourTargetTier) const;

private:
    // The catalogue's asset of `family` (logged when missing).
    static std::shared_ptr<SO_MergeFamily> FindFamily(MergeFamily family);
    // The top tier of a family that goes on into another family.
    bool IsUpgradeTier(int tier) const { return hasNextFamily && !DoesTierExist(tier + 1); }

    // The base object with a tier's visual already in its visual holder, placed as a visual made on
    // a live object would be: a board object is then one clone instead of two and a move. Made on
    // first use, again when the base object or the tier's visual is replaced.
    struct ReadyObject {
        Velquin::MergeTemplate base;
        Velquin::MergeTemplate tier;
        std::shared_ptr<engine::GameObject> root;
        const Velquin::MergeGridObject* made = nullptr;  // the object's component in `root`
        int visualIndex = -1;                            // the visual's place among the holder's children
    };
    const ReadyObject* ReadyObjectOf(int tier) const;
    Velquin::MergeGridObject* CreateFromReadyObject(const ReadyObject& ready, int tier) const;

    mutable std::vector<ReadyObject> _readyObjects;
    static std::weak_ptr<Velquin::SO_MergeDatas> _mergeDatas;
};
