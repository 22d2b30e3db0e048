#pragma once
// The merge catalogue: every family asset and the two base templates of grid objects and bubbles.
// Found by the resource path "MergeDatas" and cached for the run.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/DataAsset.h"
#include "merge/Data/MergeFamily.h"
#include "merge/Data/MergeTemplate.h"
#include "merge/Data/SO_MergeFamily.h"

namespace Velquin {

class MergeGridObject;

class SO_MergeDatas : public engine::DataAsset {
public:
    static constexpr const char* kPath = "MergeDatas";

    std::vector<std::shared_ptr<SO_MergeFamily>> listMergeFamillies;
    // A MergeGridObjectMergeable template for families without a base object of their own.
    MergeTemplate prefabBaseGridObject;
    // A bubble template (a MergeGridObject).
    MergeTemplate prefabBubble;

    // The catalogue: the cached one, else loaded from "MergeDatas" and cached. Empty when missing.
    static std::shared_ptr<SO_MergeDatas> Instance(engine::Engine& engine);
    // The cached catalogue without loading (empty before the first load).
    static std::shared_ptr<SO_MergeDatas> Cached() { return _instance.lock(); }
    // Replaces the cached catalogue (a catalogue built in code by tools and tests).
    static void SetInstance(const std::shared_ptr<SO_MergeDatas>& catalogue) { _instance = catalogue; }

    // The first family asset of that type; logs when there is none and `logError` is set.
    std::shared_ptr<SO_MergeFamily> GetFamily(MergeFamily mergeFamillyType, bool logError) const;
    static std::shared_ptr<SO_MergeFamily> GetFamily_Static(engine::Engine& engine,
                                                            MergeFamily mergeFamillyType, bool logError);

    // A new grid object of the family and tier, in no grid; null when the family or tier is missing.
    static MergeGridObject* CreateGridObject(engine::Engine& engine, MergeFamily family, int tier);
    // A new bubble holding the family and tier; null when that tier has no visual.
    static MergeGridObject* CreateBubbleObject(engine::Engine& engine, MergeFamily family, int tier);

    // The text logged when a family is missing.
    static void LogMissingFamily(MergeFamily family);

private:
    // Held weakly: the resource store owns the catalogue, and a new engine loads its own.
    static std::weak_ptr<SO_MergeDatas> _instance;
};

}  // namespace Velquin
