/*
 * Times one engine frame of the main scene at rest. HomeScene loads the scene, fills the two merge
 * boards, starts the tutorial and lets it run for a while, and sets ok only if the wanted state
 * was reached. The benchmark then steps that engine, or reports an error when ok is false.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "game/ExecutionOrderTable.h"
#include "game/Game.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObject.h"

namespace {

using namespace Velquin;

constexpr float kFrame = 1.0f / 60.0f;

// The main scene at home: both boards full, a bubble counting down and the tutorial hand running.
class HomeScene {
public:
    // Each early return leaves ok false, which is how a failed set-up reaches the benchmark.
    HomeScene() {
        ApplyExecutionOrder(engine.executionOrder());
        auto& store = engine.GetSystem<engine::ResourceStore>();
        store.SetContentRoot(engine::ResourceStore::FindDefaultContentRoot());
        auto scene = store.Load<engine::SceneAsset>("Scenes/Main");
        if (!scene) return;
        scene->Load(engine);
        engine.Step(kFrame);
        Game* game = VQBehaviour::GAME.get();
        if (!game || !game->mainMergeGrid || !game->equipmentMergeGrid) return;
        MergeGrid& main = *game->mainMergeGrid;
        MergeGrid& equipment = *game->equipmentMergeGrid;
        const MergeFamily families[] = {MergeFamily::Resource, MergeFamily::Attack, MergeFamily::Defense};
        int n = 0;
        // Objects go only into slots the scene left free. With n = 5 the object is a Defense one
        // of tier 1; n = 7, the eighth added, is the bubble.
        while (main.HasFreeSpace()) {
            MergeGridObject* made = n == 7
                                        ? SO_MergeDatas::CreateBubbleObject(engine, MergeFamily::Resource, 2)
                                        : SO_MergeDatas::CreateGridObject(engine, families[n % 3], n % 4);
            // A refused object ends the loop, since the free slot would otherwise keep it going
            // forever.
            if (!made || !main.Add(made)) break;
            // The bubble lives through every iteration instead of expiring after a minute.
            if (auto* bubble = dynamic_cast<BaseBubble*>(made)) bubble->SetTimeToLive(1.0e7f);
            ++n;
        }
        while (equipment.HasFreeSpace())
            if (!equipment.Add(MergeFamily::Attack, 1)) break;
        Tutorial* tutorial = Tutorial::Instance.get();
        if (!tutorial) return;
        tutorial->woodResource = main.GetSlot(0, 0, true)->transform();
        tutorial->slotHand = equipment.GetSlot(0, 0, true)->transform();
        tutorial->StartTutorial();
        // Half a second of game time, so ok is judged on a tutorial under way and not on its first
        // frame.
        for (int i = 0; i < 30; ++i) engine.Step(kFrame);
        ok = tutorial->isRunning() && !main.HasFreeSpace() && !engine.FindObjectsOfType<BaseBubble>().empty();
    }
    ~HomeScene() { engine.Quit(); }

    engine::Engine engine;
    bool ok = false;
};

void BM_HomeFrameWithFullBoardsABubbleAndTheTutorial(benchmark::State& state) {
    // Installed before the scene is built, so the set-up is silent too. Both ways out put the
    // previous sink back before the scene is destroyed.
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    HomeScene scene;
    if (!scene.ok) {
        engine::Log::SetSink(previous);
        state.SkipWithError("the home scene did not set up");
        return;
    }
    for (auto _ : state) scene.engine.Step(kFrame);
    engine::Log::SetSink(previous);
}
BENCHMARK(BM_HomeFrameWithFullBoardsABubbleAndTheTutorial)->Unit(benchmark::kMicrosecond);

}  // namespace
