/*
 * Decides whether two objects may merge and builds the objects of a family. CanMergeWith picks the
 * rule (same family, a target at an upgrade tier, or an entry in the list of additional families)
 * and leaves the tier test to _CheckMergeConditions or _CheckMergeUpgradeFamily. CreateObject
 * first tries a prepared object from ReadyObjectOf, with its visual already in place, and
 * otherwise assembles one from the base template. Other families are reached through the
 * catalogue, which mergeDatas() remembers but does not load, so it has to be cached before merge
 * questions are asked.
 */
#include "merge/Data/SO_MergeFamily.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Objects/MergeGridObjectMergeable.h"

// A new enumerator or serialized field has to be added to these lists as well, or it stays
// unregistered.
VQ_REGISTER_ENUM(MergeFamily, {MergeFamily::None, "None"}, {MergeFamily::CubeTest, "CubeTest"},
                 {MergeFamily::Shield, "Shield"}, {MergeFamily::Helmet, "Helmet"},
                 {MergeFamily::Resource, "Resource"}, {MergeFamily::Attack, "Attack"},
                 {MergeFamily::Defense, "Defense"}, {MergeFamily::Speed, "Speed"})
VQ_REGISTER_FLAGS(MergeConditions, {MergeConditions::Default, "Default"},
                  {MergeConditions::IgnoreTier, "IgnoreTier"})
VQ_REGISTER_RECORD(FamilyMergeCondition, field(&FamilyMergeCondition::family, "family"),
                   field(&FamilyMergeCondition::conditions, "conditions"))
VQ_REGISTER_DATA_ASSET(
    SO_MergeFamily, field(&SO_MergeFamily::mergeFamilyType, "mergeFamilyType"),
    field(&SO_MergeFamily::_prefabBaseObject, "_prefabBaseObject"),
    field(&SO_MergeFamily::selfMergeConditions, "selfMergeConditions"),
    field(&SO_MergeFamily::listPrefabTier, "listPrefabTier"),
    field(&SO_MergeFamily::hasNextFamily, "hasNextFamily"), field(&SO_MergeFamily::nextFamily, "nextFamily"),
    field(&SO_MergeFamily::_needSpecificObjectToUpgradeFamily, "_needSpecificObjectToUpgradeFamily"),
    field(&SO_MergeFamily::_specificObjectFamily, "_specificObjectFamily"),
    field(&SO_MergeFamily::_specificObjectTier, "_specificObjectTier"),
    field(&SO_MergeFamily::_listAdditionalFamiliesYouCanMergeWith, "_listAdditionalFamiliesYouCanMergeWith"))

using Velquin::MergeTemplate;
using Velquin::SO_MergeDatas;

// Shared by all families and held weakly, so a family does not keep the catalogue that lists it
// alive.
std::weak_ptr<SO_MergeDatas> SO_MergeFamily::_mergeDatas;

std::shared_ptr<SO_MergeDatas> SO_MergeFamily::mergeDatas() {
    // A family is only reached through the catalogue, so the catalogue is loaded by then.
    if (auto cached = _mergeDatas.lock()) return cached;
    // May be empty when nothing is cached yet; the weak pointer then stays empty too, and the next
    // call looks again.
    std::shared_ptr<SO_MergeDatas> catalogue = SO_MergeDatas::Cached();
    _mergeDatas = catalogue;
    return catalogue;
}

std::shared_ptr<SO_MergeFamily> SO_MergeFamily::FindFamily(MergeFamily family) {
    std::shared_ptr<SO_MergeDatas> catalogue = mergeDatas();
    if (!catalogue) {
        SO_MergeDatas::LogMissingFamily(family);
        return nullptr;
    }
    return catalogue->GetFamily(family, true);
}

MergeTemplate SO_MergeFamily::GetTier(int tier) const {
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index. With three entries, tiers 0 to 2 are valid, and an entry left empty also counts as a
    // missing tier.
    if (tier < 0 || tier >= static_cast<int>(listPrefabTier.size())) return nullptr;
    return listPrefabTier[static_cast<size_t>(tier)];
}

bool SO_MergeFamily::DoesTierExist(int tier) const {
    return GetTier(tier) != nullptr;
}

MergeTemplate SO_MergeFamily::GetPrefabBaseObject() const {
    if (_prefabBaseObject) return _prefabBaseObject;
    std::shared_ptr<SO_MergeDatas> catalogue = mergeDatas();
    return catalogue ? catalogue->prefabBaseGridObject : nullptr;
}

// Keeps one prepared object per tier, base and visual joined, so that later creations need a
// single clone. The pointer returned points into _readyObjects, which a later call may resize, so
// use it at once and do not store it.
const SO_MergeFamily::ReadyObject* SO_MergeFamily::ReadyObjectOf(int tier) const {
    MergeTemplate base = GetPrefabBaseObject();
    if (!base) return nullptr;
    engine::Engine& engine = *base->root().engine();
    // The visual comes from where a live object takes it: the catalogue's family of this type.
    std::shared_ptr<SO_MergeDatas> catalogue = Velquin::MergeGridObject::mergeDatas(engine);
    std::shared_ptr<SO_MergeFamily> owner =
        catalogue ? catalogue->GetFamily(mergeFamilyType, false) : nullptr;
    MergeTemplate visual = owner ? owner->GetTier(tier) : nullptr;
    // Without one the object is made the long way, which reports what is missing.
    if (!visual) return nullptr;
    // The visual was found, so GetTier has already ruled out a negative tier and the cast is
    // sound. Asking for tier 4 first makes five entries, of which 0 to 3 stay empty until they are
    // needed.
    if (_readyObjects.size() <= static_cast<size_t>(tier))
        _readyObjects.resize(static_cast<size_t>(tier) + 1);
    ReadyObject& ready = _readyObjects[static_cast<size_t>(tier)];
    // Reused only while both templates are the same ones it was built from; a changed base or
    // visual leads to a rebuild.
    if (ready.root && ready.base == base && ready.tier == visual) return &ready;
    // Emptied before the rebuild and filled only at the end, so an early return leaves no
    // half-made entry and the next call tries again.
    ready = ReadyObject{};
    if (!base->root().GetComponent<Velquin::MergeGridObject>()) return nullptr;
    std::shared_ptr<engine::GameObject> root = engine.CloneTemplate(base->root());
    const Velquin::MergeGridObject* made = root->GetComponent<Velquin::MergeGridObject>();
    engine::Transform* holder = made->visualTransform();
    // As CreateObjectVisual and SetObjectVisual do on a live object: a clone under the object,
    // moved under the holder keeping its place, then centred.
    engine::GameObject* clone = engine.CloneTemplate(visual->root(), *root);
    if (!clone || !holder) return nullptr;
    clone->SetName(visual->root().name() + "(Clone)");
    clone->transform()->SetParent(holder, true);
    clone->transform()->SetLocalPosition(engine::Vector3::zero());
    ready.base = std::move(base);
    ready.tier = std::move(visual);
    ready.root = std::move(root);
    ready.made = made;
    // The clone was parented last, so it is the last child: with two children there before, the
    // count is now 3 and the index 2. An index is kept because each instance has its own copies of
    // the children, which a pointer into this one would not reach.
    ready.visualIndex = holder->childCount() - 1;
    return &ready;
}

Velquin::MergeGridObject* SO_MergeFamily::CreateFromReadyObject(const ReadyObject& ready, int tier) const {
    Velquin::MergeGridObject* object = ready.root->engine()->Instantiate(*ready.made, nullptr);
    if (!object) return nullptr;
    // Tier and family are set before the visual, so handlers of onSetVisual can already read them.
    object->SetTier(tier);
    object->SetFamily(mergeFamilyType);
    // The holder exists here, because ReadyObjectOf returns no entry for an object without one.
    engine::Transform* visual = object->visualTransform()->GetChild(ready.visualIndex);
    // Already in its holder: this only records it and raises onSetVisual.
    object->SetObjectVisual(visual ? visual->gameObject() : nullptr);
    return object;
}

Velquin::MergeGridObject* SO_MergeFamily::CreateObject(int tier) const {
    if (const ReadyObject* ready = ReadyObjectOf(tier)) return CreateFromReadyObject(*ready, tier);
    auto* object =
        Velquin::MergeTemplates::Instantiate<Velquin::MergeGridObject>(GetPrefabBaseObject(), nullptr);
    if (!object) {
        Velquin::VQBehaviour::DebugLogError("SO_MergeFamily : no base object to make a " +
                                            ToString(mergeFamilyType) + " from");
        return nullptr;
    }
    object->SetTier(tier);
    object->SetFamily(mergeFamilyType);
    // Comes after SetFamily because an object takes its visual from the catalogue's family of its
    // own type. The object is returned whether or not a visual could be made.
    object->SetObjectVisual(object->CreateObjectVisual(tier));
    return object;
}

// Looks at families only and ignores tiers, so a true here does not yet mean that two given
// objects merge; CanMergeWith settles that. The relation can be one-way, since the list read is
// this family's own.
bool SO_MergeFamily::CanMergeWithFamily(MergeFamily familyYouTryToMergeWith) const {
    if (familyYouTryToMergeWith == mergeFamilyType) return true;
    std::shared_ptr<SO_MergeFamily> target = FindFamily(familyYouTryToMergeWith);
    if (!target) return false;
    // This family makes the specific object that lifts the target's top tier into its next family.
    if (target->hasNextFamily && target->_needSpecificObjectToUpgradeFamily &&
        target->_specificObjectFamily == mergeFamilyType)
        return true;
    for (const FamilyMergeCondition& entry : _listAdditionalFamiliesYouCanMergeWith)
        if (entry.family == familyYouTryToMergeWith) return true;
    return false;
}

// The order of the cases matters: the same family is answered first by selfMergeConditions, and a
// target at an upgrade tier is settled before the additional families are read, so an entry with
// IgnoreTier does not open such a target.
ResultCanMergeWith SO_MergeFamily::CanMergeWith(int yourOwnTier, MergeFamily yourTargetFamily,
                                                int yourTargetTier, bool hasCheckedTargetFamily) const {
    std::shared_ptr<SO_MergeFamily> target = FindFamily(yourTargetFamily);
    if (!target) return ResultCanMergeWith::No;
    auto answer = [](bool yes) { return yes ? ResultCanMergeWith::Yes : ResultCanMergeWith::No; };
    if (yourTargetFamily == mergeFamilyType)
        return answer(_CheckMergeConditions(selfMergeConditions, yourOwnTier, *target, yourTargetTier));
    if (target->IsUpgradeTier(yourTargetTier))
        return answer(_CheckMergeUpgradeFamily(yourOwnTier, *target, yourTargetTier));
    // The swapped question passes true for hasCheckedTargetFamily, which stops the two families
    // from asking each other forever. Only a plain Yes from the target becomes
    // No_ButYourTargetCan.
    if (!CanMergeWithFamily(yourTargetFamily)) {
        // The reverse question is asked once: it is asked with the family already checked.
        if (!hasCheckedTargetFamily && target->CanMergeWith(yourTargetTier, mergeFamilyType, yourOwnTier,
                                                            true) == ResultCanMergeWith::Yes)
            return ResultCanMergeWith::No_ButYourTargetCan;
        return ResultCanMergeWith::No;
    }
    for (const FamilyMergeCondition& entry : _listAdditionalFamiliesYouCanMergeWith)
        if (entry.family == yourTargetFamily)
            return answer(_CheckMergeConditions(entry.conditions, yourOwnTier, *target, yourTargetTier));
    // Reached when the family was allowed only as the maker of the specific object but the target
    // is not at an upgrade tier: no entry matches, so the answer is No.
    return ResultCanMergeWith::No;
}

bool SO_MergeFamily::_CheckMergeConditions(MergeConditions mergeConditions, int yourOwnTier,
                                           const SO_MergeFamily& yourTargetFamilySO,
                                           int yourTargetTier) const {
    const SO_MergeFamily& target = yourTargetFamilySO;
    if (target.IsUpgradeTier(yourOwnTier)) {
        if (target._needSpecificObjectToUpgradeFamily)
            return _specificObjectFamily == target.mergeFamilyType && yourTargetTier == _specificObjectTier;
        return yourOwnTier == yourTargetTier && mergeFamilyType == target.mergeFamilyType;
    }
    // The target must have a tier to grow into. With tiers 0 to 2, a target at 2 refuses; a target
    // at 1 takes another 1, and takes a 0 only with IgnoreTier.
    if (!target.DoesTierExist(yourTargetTier + 1)) return false;
    return yourOwnTier == yourTargetTier || HasIgnoreTier(mergeConditions);
}

bool SO_MergeFamily::_CheckMergeUpgradeFamily(int yourOwnTier, const SO_MergeFamily& yourTargetFamilySO,
                                              int yourTargetTier) const {
    const SO_MergeFamily& target = yourTargetFamilySO;
    if (!target.IsUpgradeTier(yourTargetTier)) return false;
    // Both family and tier must match the object the target asks for: if it wants Attack at tier
    // 2, an Attack at tier 1 or 3 is refused, and the target's own tier plays no further part.
    if (target._needSpecificObjectToUpgradeFamily)
        return mergeFamilyType == target._specificObjectFamily && yourOwnTier == target._specificObjectTier;
    return mergeFamilyType == target.mergeFamilyType;
}
