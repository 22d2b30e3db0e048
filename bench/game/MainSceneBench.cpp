#include <benchmark/benchmark.h>

#include <memory>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "game/ExecutionOrderTable.h"
#include "game/Game.h"
#include "game/Menus/MenuHome.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"

namespace {

using namespace Velquin;

// Every frame runs exactly one physics step: the dearest kind of frame.
constexpr float kFrame = engine::Time::kFixedDeltaTime;
// Knock-backs and charges carry the player off: past this distance from home it is put back.
constexpr float kStrayDistance = 6.0f;

// Loads the shipped main scene into `engine` as the executable does; false when it cannot.
bool LoadMain(engine::Engine& engine) {
    ApplyExecutionOrder(engine.executionOrder());
    engine.GetSystem<engine::Input>();
    engine.GetSystem<engine::EventSystem>();
    auto& store = engine.GetSystem<engine::ResourceStore>();
    store.SetContentRoot(engine::ResourceStore::FindDefaultContentRoot());
    auto scene = store.Load<engine::SceneAsset>("Scenes/Main");
    if (!scene) return false;
    scene->Load(engine);
    return true;
}

// The main scene in a fight: the first-launch item worn in the hand slot, play pressed, the stick
// held toward the enemy, which runs its patterns; every service, board, menu and the camera rig live.
class MainFight {
public:
    MainFight() {
        if (!LoadMain(engine)) return;
        engine.Step(kFrame);
        game = VQBehaviour::GAME.get();
        player = VQBehaviour::PLAYER.get();
        if (!game || !player || !game->handSlot || !game->j || !game->menuHome) return;
        MergeGrid& board = *game->mainMergeGrid;
        MergeGridSlot* first = board.GetSlot(0, 0, true);
        MergeGridObject* item = first ? first->gridObject() : nullptr;
        if (!item) return;
        first->UnsetGridObject(false);
        game->handSlot->mergeGridSlot()->SetGridObject(item, true, true);
        engine.Step(kFrame);
        game->menuHome->bPlay->onClick.Raise();
        if (game->state() != Game::States::Playing || !game->map() || !game->map()->enemy) return;
        enemy = game->map()->enemy.get();
        home = player->transform()->position();
        body = player->gameObject()->GetComponent<engine::Rigidbody>();
        for (const auto& pattern : enemy->patterns())
            if (EnemyPattern* p = pattern.get()) p->onStartPattern.Subscribe([this] { ++patterns; });
        engine::Input& input = engine.GetSystem<engine::Input>();
        const engine::Vector2 stick =
            game->j->gameObject()->GetComponent<engine::RectLayout>()->GetScreenRect().center();
        input.QueuePointerDown(stick);
        engine.Step(kFrame);
        input.QueuePointerMove(stick + engine::Vector2(0.0f, 60.0f));
        // Into the fight: the boards have shrunk away, the camera has taken the player, the enemy
        // walks in with its first pattern.
        for (int i = 0; i < 400; ++i) {
            Regroup();
            engine.Step(kFrame);
        }
        ok = Fighting() && patterns > 0;
    }
    ~MainFight() { engine.Quit(); }

    bool Fighting() const {
        return !player->isDead() && !enemy->isDead() && game->state() == Game::States::Playing;
    }
    // Between frames: both fighters at full health, the player back home when carried away.
    void Regroup() {
        player->SetCurrentHealthPoint(player->maxHealthPoint());
        enemy->SetCurrentHealthPoint(enemy->maxHealthPoint());
        engine::Transform* self = player->transform();
        if (engine::Vector3::Distance(self->position(), home) <= kStrayDistance) return;
        self->SetPosition(home);
        if (body) body->SetVelocity(engine::Vector3::zero());
    }

    engine::Engine engine;
    Game* game = nullptr;
    Player* player = nullptr;
    EnemyBehaviour* enemy = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Vector3 home;
    int patterns = 0;
    bool ok = false;
};

// One frame of the fight in the whole game's scene.
void BM_MainSceneFightFrame(benchmark::State& state) {
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    MainFight scene;
    if (!scene.ok) {
        engine::Log::SetSink(previous);
        state.SkipWithError("the main scene's fight did not set up");
        return;
    }
    const int patternsBefore = scene.patterns;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Regroup();
        state.ResumeTiming();
        scene.engine.Step(kFrame);
    }
    const bool fighting = scene.Fighting();
    engine::Log::SetSink(previous);
    state.counters["patterns/kf"] =
        (scene.patterns - patternsBefore) / (static_cast<double>(state.iterations()) / 1000.0);
    if (!fighting) state.SkipWithError("the fight ended during the benchmark");
}
BENCHMARK(BM_MainSceneFightFrame)->Unit(benchmark::kMicrosecond);

// A start of the game from nothing: a new engine reads the content, builds the main scene and runs
// its first frame (the executable's --frames 1 less the process start and the store on disk).
void BM_MainSceneColdStart(benchmark::State& state) {
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    for (auto _ : state) {
        auto engine = std::make_unique<engine::Engine>();
        if (!LoadMain(*engine)) {
            state.SkipWithError("the main scene did not load");
            break;
        }
        engine->Step(1.0f / 60.0f);
        engine->Quit();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    engine::Log::SetSink(previous);
}
BENCHMARK(BM_MainSceneColdStart)->Unit(benchmark::kMillisecond);

}  // namespace
