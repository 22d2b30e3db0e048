/*
 * Finds family assets in one shared catalogue and builds grid objects and bubbles from them. The
 * static calls go through Instance, which loads the catalogue when none is cached. Creation
 * answers null on failure, so callers must check the result.
 */
#include "merge/Data/SO_MergeDatas.h"

#include "engine/resources/Registration.h"
#include "engine/resources/ResourceStore.h"
#include "framework/Core/VQBehaviour.h"
#include "merge/Objects/MergeGridObject.h"

namespace Velquin {

VQ_REGISTER_DATA_ASSET(SO_MergeDatas, field(&SO_MergeDatas::listMergeFamillies, "listMergeFamillies"),
                       field(&SO_MergeDatas::prefabBaseGridObject, "prefabBaseGridObject"),
                       field(&SO_MergeDatas::prefabBubble, "prefabBubble"))

std::weak_ptr<SO_MergeDatas> SO_MergeDatas::_instance;

std::shared_ptr<SO_MergeDatas> SO_MergeDatas::Instance(engine::Engine& engine) {
    // The lock fails once nobody owns the catalogue any more, and it is then loaded again. A
    // failed load caches an empty pointer, so the next call retries.
    if (auto cached = _instance.lock()) return cached;
    std::shared_ptr<SO_MergeDatas> loaded =
        engine.GetSystem<engine::ResourceStore>().Load<SO_MergeDatas>(kPath);
    _instance = loaded;
    return loaded;
}

void SO_MergeDatas::LogMissingFamily(MergeFamily family) {
    VQBehaviour::DebugLogError("SO_MergeDatas : Cant find any MergeFamilly of type " + ToString(family));
}

std::shared_ptr<SO_MergeFamily> SO_MergeDatas::GetFamily(MergeFamily mergeFamillyType, bool logError) const {
    // Empty list entries are skipped, and of two assets with the same type the earlier one wins.
    for (const std::shared_ptr<SO_MergeFamily>& family : listMergeFamillies)
        if (family && family->mergeFamilyType == mergeFamillyType) return family;
    if (logError) LogMissingFamily(mergeFamillyType);
    return nullptr;
}

std::shared_ptr<SO_MergeFamily> SO_MergeDatas::GetFamily_Static(engine::Engine& engine,
                                                                MergeFamily mergeFamillyType, bool logError) {
    std::shared_ptr<SO_MergeDatas> catalogue = Instance(engine);
    // A missing catalogue is reported in the same words as a missing family.
    if (!catalogue) {
        if (logError) LogMissingFamily(mergeFamillyType);
        return nullptr;
    }
    return catalogue->GetFamily(mergeFamillyType, logError);
}

MergeGridObject* SO_MergeDatas::CreateGridObject(engine::Engine& engine, MergeFamily family, int tier) {
    std::shared_ptr<SO_MergeFamily> asset = GetFamily_Static(engine, family, true);
    // A missing family is logged by the lookup, a missing tier is not logged here.
    if (!asset || !asset->DoesTierExist(tier)) return nullptr;
    return asset->CreateObject(tier);
}

MergeGridObject* SO_MergeDatas::CreateBubbleObject(engine::Engine& engine, MergeFamily family, int tier) {
    std::shared_ptr<SO_MergeDatas> catalogue = Instance(engine);
    if (!catalogue) return nullptr;
    auto* bubble = MergeTemplates::Instantiate<MergeGridObject>(catalogue->prefabBubble, nullptr);
    if (!bubble) {
        VQBehaviour::DebugLogError("SO_MergeDatas : the catalogue has no bubble template");
        return nullptr;
    }
    // Tier and family are set first, so the bubble already has both when its visual is created.
    bubble->SetTier(tier);
    bubble->SetFamily(family);
    engine::GameObject* visual = bubble->CreateObjectVisual(tier);
    if (!visual) {
        // The clone already exists at this point, so it is destroyed rather than left behind
        // without a visual.
        engine.Destroy(bubble->gameObject());
        return nullptr;
    }
    bubble->SetObjectVisual(visual);
    return bubble;
}

}  // namespace Velquin
