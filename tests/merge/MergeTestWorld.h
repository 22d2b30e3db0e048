#pragma once
// A small world for the merge board tests: an engine with a game store, a catalogue built in code
// (families with tier visuals, a mergeable base object, a bubble) and helpers to make grids.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "framework/Data/DataManager.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Data/SO_MergeFamily.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Objects/MergeGridObjectMergeable.h"

namespace Velquin::test {

constexpr float kFrame = 1.0f / 60.0f;

class MergeTestWorld {
public:
    MergeTestWorld();
    // The world on an engine made elsewhere (a scene with the service hub, for the ads).
    explicit MergeTestWorld(engine::Engine& host);
    ~MergeTestWorld();

    // A family with tiers 0 .. tierCount-1 (visual templates named "<Family><tier>").
    std::shared_ptr<SO_MergeFamily> AddFamily(MergeFamily family, int tierCount);
    std::shared_ptr<SO_MergeFamily> Family(MergeFamily family) const;
    // A template whose root `build` fills (components, children).
    MergeTemplate MakeTemplate(const std::string& name,
                               const std::function<void(engine::GameObject&)>& build);

    // A grid made and created in one batch, so `configure` runs before its creation step.
    MergeGrid* MakeGrid(const std::string& name, engine::Vector2Int size, const std::string& key,
                        const std::function<void(MergeGrid&)>& configure = {});

    // One frame of 1/60 s.
    void Frame(int count = 1);
    // Every live grid object in the scene (objects waiting for destruction excluded).
    std::vector<MergeGridObject*> LiveObjects() const;

private:
    std::unique_ptr<engine::Engine> _ownEngine;
    void Build();

public:
    engine::Engine& engine;
    DataManager* data = nullptr;
    std::shared_ptr<SO_MergeDatas> catalogue;
    MergeTemplate baseObject;
    MergeTemplate bubble;
};

}  // namespace Velquin::test
