/*
 * Sets up the engine, catalogue and templates that the merge tests run in, and offers helpers to
 * add families, make grids and step time. Construction ends by installing the catalogue as the
 * shared SO_MergeDatas instance, which is how the static creation functions reach it. Families
 * added later go into that same catalogue.
 */
#include "tests/merge/MergeTestWorld.h"

#include "merge/Objects/BaseBubble.h"

namespace Velquin::test {

// Members are initialised in the order they are declared, so _ownEngine has to come before engine
// in the class.
MergeTestWorld::MergeTestWorld() : _ownEngine(std::make_unique<engine::Engine>()), engine(*_ownEngine) {
    Build();
}

// No engine is owned here, so the host has to outlive this world.
MergeTestWorld::MergeTestWorld(engine::Engine& host) : engine(host) {
    Build();
}

void MergeTestWorld::Build() {
    engine.CreateInBatch([&] { data = engine.CreateGameObject("DataManager")->AddComponent<DataManager>(); });
    catalogue = std::make_shared<SO_MergeDatas>();
    baseObject = MakeTemplate("BaseObject", [](engine::GameObject& root) {
        auto* object = root.AddComponent<MergeGridObjectMergeable>();
        engine::GameObject* holder = root.engine()->CreateGameObject("Visual", &root);
        object->SetVisualTransform(holder->transform());
    });
    bubble = MakeTemplate("Bubble", [](engine::GameObject& root) {
        auto* b = root.AddComponent<BaseBubble>();
        b->visualBubble = root.engine()->CreateGameObject("Dome", &root)->transform();
    });
    catalogue->prefabBaseGridObject = baseObject;
    catalogue->prefabBubble = bubble;
    SO_MergeDatas::SetInstance(catalogue);
}

MergeTestWorld::~MergeTestWorld() {
    // Clears the instance whatever it currently is, so two worlds must not overlap: the first to
    // go would leave the other without a catalogue.
    SO_MergeDatas::SetInstance(nullptr);
}

MergeTemplate MergeTestWorld::MakeTemplate(const std::string& name,
                                           const std::function<void(engine::GameObject&)>& build) {
    std::unique_ptr<engine::GameObject> root = engine.CreateTemplate(name);
    if (build) build(*root);
    return std::make_shared<engine::TemplateAsset>(std::move(root), nullptr);
}

std::shared_ptr<SO_MergeFamily> MergeTestWorld::AddFamily(MergeFamily family, int tierCount) {
    auto asset = std::make_shared<SO_MergeFamily>();
    asset->mergeFamilyType = family;
    // The index in the list is the tier. Resource with a count of 5 gets templates "Resource0" to
    // "Resource4".
    for (int tier = 0; tier < tierCount; ++tier)
        asset->listPrefabTier.push_back(MakeTemplate(ToString(family) + std::to_string(tier), {}));
    catalogue->listMergeFamillies.push_back(asset);
    return asset;
}

std::shared_ptr<SO_MergeFamily> MergeTestWorld::Family(MergeFamily family) const {
    return catalogue->GetFamily(family, false);
}

MergeGrid* MergeTestWorld::MakeGrid(const std::string& name, engine::Vector2Int size, const std::string& key,
                                    const std::function<void(MergeGrid&)>& configure) {
    MergeGrid* grid = nullptr;
    engine.CreateInBatch([&] {
        engine::GameObject* node = engine.CreateGameObject(name);
        grid = node->AddComponent<MergeGrid>();
        grid->SetGridParent(engine.CreateGameObject("Slots", node)->transform());
        grid->SetGridSize(size);
        grid->SetSaveKey(key);
        // Runs last so that it can override the settings above, and inside the batch so that they
        // are in place before the grid bakes its slots.
        if (configure) configure(*grid);
    });
    return grid;
}

void MergeTestWorld::Frame(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
}

std::vector<MergeGridObject*> MergeTestWorld::LiveObjects() const {
    std::vector<MergeGridObject*> out;
    // Objects marked for destruction can still be found until a frame has passed, so they are
    // filtered out.
    for (MergeGridObject* object : engine.FindObjectsOfType<MergeGridObject>())
        if (!object->gameObject()->IsDestroying()) out.push_back(object);
    return out;
}

}  // namespace Velquin::test
