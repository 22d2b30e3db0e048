#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/DamageZoneTrigger.h"
#include "combat/Skills/FireBall.h"
#include "combat/Skills/SkillBase.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/DocumentBuilder.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "framework/Data/DataManager.h"
#include "game/Camera/Cam.h"
#include "game/ExecutionOrderTable.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"

namespace {

using namespace Velquin;

// Every frame runs exactly one physics step: the dearest kind of frame.
constexpr float kFrame = engine::Time::kFixedDeltaTime;
constexpr int kLevel = 2;
// Knock-backs push the player away: past this distance from home it is put back between frames.
constexpr float kStrayDistance = 3.0f;

// A fight on the second map, built from the shipped content: the fight test scene's camera rig, the
// player's dinosaur template with the fireball skill on the attack button, the map with its enemy
// and patterns, a beam's zone before the player and a fireball in flight. Only the game's menus are
// made here, since the fight needs nothing of them but the attack button and the joystick.
class FightScene {
public:
    FightScene() {
        ApplyExecutionOrder(engine.executionOrder());
        engine.GetSystem<engine::Input>();
        engine.GetSystem<engine::EventSystem>();
        auto& store = engine.GetSystem<engine::ResourceStore>();
        store.SetContentRoot(engine::ResourceStore::FindDefaultContentRoot());
        auto rig = store.Load<engine::SceneAsset>("Scenes/FightTest");
        auto dinosaur = store.Load<engine::TemplateAsset>("Combat/Player/PlayerDinosaur");
        auto fireBall = store.Load<engine::TemplateAsset>("Combat/Skills/FireBall");
        auto mapPrefab = store.Load<engine::TemplateAsset>("Maps/Map" + std::to_string(kLevel - 1));
        zonePrefab = store.Load<engine::TemplateAsset>("Combat/Skills/Objects/BeamZone");
        if (!rig || !dinosaur || !fireBall || !mapPrefab || !zonePrefab) return;

        engine.CreateInBatch([&] {
            engine.CreateGameObject("DataManager")->AddComponent<DataManager>();
            engine::GameObject* gameNode = engine.CreateGameObject("Game");
            game = gameNode->AddComponent<Game>();
            engine::GameObject* menu = engine.CreateGameObject("MenuGame", gameNode);
            game->menuGame = menu->AddComponent<MenuGame>();
            engine::GameObject* buttonNode = engine.CreateGameObject("bAttackSkill", menu);
            attackButton = buttonNode->AddComponent<SkillButton>();
            attackButton->iSkill =
                engine.CreateGameObject("iSkill", buttonNode)->AddComponent<engine::Image>();
            game->menuGame->bAttackSkill = attackButton;

            engine::DocumentBuilder::BuildSceneRoots(engine, rig->definition());
            // The scene's stick goes under the game, where the player's movement looks for it.
            if (engine::GameObject* canvas = engine.Find("FightCanvas")) canvas->SetParent(gameNode);
            if (engine::GameObject* stick = engine.Find("Joystick")) {
                game->joystick = stick;
                game->j = stick->GetComponent<engine::Joystick>();
            }
            player = engine.Instantiate(dinosaur->root())->GetComponent<Player>();
        });
        // The rig's scene brings stand-ins for the fighters and the arena: the content's own take
        // their place.
        for (const char* standIn : {"Player", "Enemy", "DamageZone", "Tree", "Ground"})
            if (engine::GameObject* object = engine.Find(standIn)) engine.DestroyImmediate(object);
        Cam* cam = VQBehaviour::CAM.get();
        engine::VirtualCamera* follow = cam ? cam->vcamPlayer.get() : nullptr;
        DataManager* data = VQBehaviour::DATAMANAGER.get();
        if (!game || !game->j || !player || !follow || !data) return;
        follow->follow = player->transform();
        data->SetInt(DataManager::LEVEL, kLevel);
        // The game's first frame opens the home screen; the map is put in by hand afterwards.
        engine.Step(kFrame);

        skill = engine.Instantiate(fireBall->root(), player->gameObject())->GetComponent<SkillBase>();
        attackButton->SetupSkill(skill);
        map = engine.Instantiate(mapPrefab->root(), game->gameObject())->GetComponent<Map>();
        if (!skill || !map) return;
        game->SetMap(map);
        engine.Step(kFrame);
        enemy = map->enemy.get();
        if (!enemy) return;
        body = player->gameObject()->GetComponent<engine::Rigidbody>();
        // The player's home: ten units in front of the enemy, facing it.
        engine::Transform* self = player->transform();
        home = enemy->transform()->position() + enemy->transform()->forward() * 10.0f;
        self->SetPosition(home);
        self->SetRotation(engine::Quaternion::LookRotation(enemy->transform()->position() - home));
        player->onHealthChange.Subscribe([this] { ++playerHits; });
        enemy->onHealthChange.Subscribe([this] { ++enemyHits; });
        for (const auto& pattern : enemy->patterns())
            if (EnemyPattern* p = pattern.get()) p->onStartPattern.Subscribe([this] { ++patterns; });
        game->SetState(Game::States::Playing);

        engine.CreateInBatch([&] {
            // Where the enemy stands to attack, as a beam lays it.
            zone = engine
                       .Instantiate(zonePrefab->root(), self->position() + self->forward() * 2.5f,
                                    engine::Quaternion::identity(), map->gameObject())
                       ->GetComponent<DamageZoneTrigger>();
        });
        if (!zone) return;
        zone->SetupDamageZone(-1.0f, 1.0e9f, skill);
        ThrowFireBall();
        // Into the fight: the enemy has picked its first pattern and walks in.
        for (int i = 0; i < 100; ++i) Frame();
        ok = fireBall_.get() && zone && !player->isDead() && !enemy->isDead() &&
             game->state() == Game::States::Playing;
    }
    ~FightScene() { engine.Quit(); }

    // Whether the fight must be put back in shape before the next frame.
    bool NeedsRegroup() const { return !fireBall_.get(); }
    // Between frames, to keep the fight going as long as the benchmark runs: both fighters at full
    // health, the player back home facing the enemy when knocked away, and a new fireball. False
    // when no fireball could be thrown.
    bool Regroup() {
        for (EntityDamageable* fighter :
             {static_cast<EntityDamageable*>(player), static_cast<EntityDamageable*>(enemy)})
            fighter->SetCurrentHealthPoint(fighter->maxHealthPoint());
        engine::Transform* self = player->transform();
        if (engine::Vector3::Distance(self->position(), home) > kStrayDistance) {
            self->SetPosition(home);
            if (body) body->SetVelocity(engine::Vector3::zero());
        }
        engine::Vector3 toEnemy = enemy->transform()->position() - self->position();
        toEnemy.y = 0.0f;
        if (toEnemy.sqrMagnitude() > 1e-4f) self->SetRotation(engine::Quaternion::LookRotation(toEnemy));
        ThrowFireBall();
        return fireBall_.get() != nullptr;
    }
    void Frame() {
        if (NeedsRegroup()) Regroup();
        engine.Step(kFrame);
    }

    engine::Engine engine;
    Game* game = nullptr;
    Player* player = nullptr;
    SkillButton* attackButton = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Vector3 home;
    SkillBase* skill = nullptr;
    Map* map = nullptr;
    EnemyBehaviour* enemy = nullptr;
    DamageZoneTrigger* zone = nullptr;
    std::shared_ptr<engine::TemplateAsset> zonePrefab;
    engine::Ref<FireBall> fireBall_;
    bool ok = false;
    // What happened in the fight, to show it is one.
    int playerHits = 0;
    int enemyHits = 0;
    int patterns = 0;
    int fireBalls = 0;

private:
    // The skill's own effect: a ball from the player's chest toward the enemy, under the map.
    void ThrowFireBall() {
        skill->StartSkillEffect();
        ++fireBalls;
        std::vector<FireBall*> balls = engine.FindObjectsOfType<FireBall>();
        fireBall_ = balls.empty() ? nullptr : balls.back();
    }
};

// One frame of the fight: the player's and the enemy's updates, the pattern under way, the zone and
// the fireball, one physics step with its contacts, the animators, tweens and the camera rig.
void BM_FightFrame(benchmark::State& state) {
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    FightScene scene;
    if (!scene.ok) {
        engine::Log::SetSink(previous);
        state.SkipWithError("the fight did not set up");
        return;
    }
    const int hitsBefore = scene.playerHits + scene.enemyHits;
    const int patternsBefore = scene.patterns;
    const int ballsBefore = scene.fireBalls;
    for (auto _ : state) {
        if (scene.NeedsRegroup()) {
            // Not part of a frame.
            state.PauseTiming();
            const bool thrown = scene.Regroup();
            state.ResumeTiming();
            if (!thrown) {
                state.SkipWithError("no fireball could be thrown");
                break;
            }
        }
        scene.engine.Step(kFrame);
    }
    const bool fighting =
        !scene.player->isDead() && !scene.enemy->isDead() && scene.game->state() == Game::States::Playing;
    engine::Log::SetSink(previous);
    // Per thousand frames: blows landed (both sides), patterns begun, fireballs thrown.
    const double thousands = static_cast<double>(state.iterations()) / 1000.0;
    state.counters["hits/kf"] = (scene.playerHits + scene.enemyHits - hitsBefore) / thousands;
    state.counters["patterns/kf"] = (scene.patterns - patternsBefore) / thousands;
    state.counters["balls/kf"] = (scene.fireBalls - ballsBefore) / thousands;
    if (!fighting) state.SkipWithError("the fight ended during the benchmark");
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
