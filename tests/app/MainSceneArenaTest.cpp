#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "sdk/LocalSdks.h"
#include "services/Ads/AdsManager.h"
#include "services/Hub/VQManager.h"
#include "tests/app/MainSceneFighter.h"

using namespace Velquin;

namespace {

constexpr int kMaps = 30;
constexpr float kPi = 3.14159265f;

class MainSceneArena : public velquin::test::MainSceneFighter {
protected:
    // From home to a fight on the map of `level` against an idle enemy, as the game builds it.
    void FightOnLevel(int level) {
        VQBehaviour::DATAMANAGER->SetInt(DataManager::LEVEL, level);
        game->SetState(Game::States::Home);
        Frames(2);
        ASSERT_NE(enemy(), nullptr);
        enemy()->delayBetweenTwoPatterns = 1.0e4f;
        game->SetState(Game::States::Playing);
        Frames(2);
        ASSERT_NE(arena(), nullptr);
    }
    // Puts `fighter` at `at` on the floor, still, facing `heading`.
    void Place(EntityDamageable& fighter, const engine::Vector3& at, const engine::Vector3& heading) {
        engine::Transform* t = fighter.transform();
        engine::Tweens::KillTweensOf(*t);
        t->SetPosition(at);
        t->SetRotation(engine::Quaternion::LookRotation(heading, engine::Vector3::up()));
        if (auto* body = fighter.gameObject()->GetComponent<engine::Rigidbody>();
            body && !body->isKinematic())
            body->SetVelocity(engine::Vector3::zero());
    }
    float FromCentre(const EntityDamageable& fighter) const {
        engine::Vector3 offset = fighter.transform()->position() - arena()->transform()->position();
        offset.y = 0.0f;
        return offset.magnitude();
    }
    // Distance from the centre to the inner face of the arena's wall.
    float WallFace() const {
        float face = 1.0e9f;
        const engine::Transform* wall = game->map()->transform()->Find("Arena/Wall");
        if (!wall) return face;
        for (const auto& box : wall->gameObject()->children()) {
            engine::Vector3 offset = box->transform()->position() - arena()->transform()->position();
            offset.y = 0.0f;
            face =
                std::min(face, offset.magnitude() - box->GetComponent<engine::BoxCollider>()->size().z / 2);
        }
        return face;
    }
    bool Warned(const std::string& text) const {
        for (const auto& e : log.entries())
            if (e.message.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

// One case per shipped map, so the maps run side by side and none waits on the others.
namespace {

class MainSceneArenaWall : public MainSceneArena, public ::testing::WithParamInterface<int> {};

}  // namespace

// On a shipped map, each fighter stands by the wall, turned along it, with the other one nearer
// the centre; the hit turns it to face the other one and pushes it straight into the wall. It
// stops at the wall and stays on the floor, with no need to be brought back.
TEST_P(MainSceneArenaWall, AKnockBackIntoTheWallFromAnySideStopsAtIt) {
    ASSERT_TRUE(game && player);
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    FightOnLevel(level);
    EnemyBehaviour& foe = *enemy();
    const engine::Vector3 centre = arena()->transform()->position();
    const float face = WallFace();
    ASSERT_LT(face, 13.0f);
    for (int side = 0; side < 48; ++side) {
        const float a = 2.0f * kPi * static_cast<float>(side) / 48.0f;
        const engine::Vector3 out(std::cos(a), 0.0f, std::sin(a));
        const engine::Vector3 along(-out.z, 0.0f, out.x);
        for (const float d : {10.6f, 11.3f, 11.9f}) {
            for (const bool playerHit : {true, false}) {
                SCOPED_TRACE("side " + std::to_string(side) + " at " + std::to_string(d) +
                             (playerHit ? " player" : " enemy"));
                EntityDamageable& hit = playerHit ? static_cast<EntityDamageable&>(*player) : foe;
                EntityDamageable& damager = playerHit ? static_cast<EntityDamageable&>(foe) : *player;
                Place(hit, centre + out * d, along);
                Place(damager, centre + out * (d - 3.0f), out);
                Frames(3);
                hit.GetKnockedBack(&damager);
                Frames(25);
                const engine::Vector3 at = hit.transform()->position();
                ASSERT_LE(FromCentre(hit), face) << "inside the wall";
                ASSERT_GT(at.y, -0.1f) << "on the floor";
                ASSERT_LT(at.y, 1.0f) << "on the floor (or a stone)";
            }
        }
    }
    EXPECT_FALSE(Warned("left its arena")) << "the knock-backs alone kept the fighters in";
    ExpectNoError();
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MainSceneArenaWall, ::testing::Range(1, kMaps + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// A fighter found pressed into the floor, under it or past the wall during a fight stands inside
// the arena again a frame later, on the floor, and the fight still ends.
TEST_F(MainSceneArena, AFighterThatLeavesTheArenaAnywayIsBroughtBack) {
    ASSERT_TRUE(game && player);
    ASSERT_NE(DragInto(MergeFamily::Resource, 0, *game->handSlot), nullptr);
    StartFight(true);
    EnemyBehaviour& foe = *enemy();
    const engine::Vector3 centre = arena()->transform()->position();
    const struct {
        const char* where;
        engine::Vector3 offset;
    } escapes[] = {{"pressed into the floor", {2.0f, -0.5f, 1.0f}},
                   {"under the floor", {1.0f, -6.0f, 2.0f}},
                   {"past the wall", {15.0f, 0.0f, 0.0f}},
                   {"far below, out", {-3.0f, -70.0f, 20.0f}}};
    for (const auto& escape : escapes) {
        for (EntityDamageable* fighter :
             {static_cast<EntityDamageable*>(player), static_cast<EntityDamageable*>(&foe)}) {
            SCOPED_TRACE(std::string(escape.where) + " " + fighter->gameObject()->name());
            Frames(5);
            Place(*fighter, centre + escape.offset, engine::Vector3::forward());
            Frames(1);
            EXPECT_TRUE(arena()->Contains(fighter->transform()->position()));
            EXPECT_GE(fighter->transform()->position().y, arena()->floorHeight() - 0.1f)
                << "on the floor at once";
            Frames(50);
            EXPECT_TRUE(arena()->Contains(fighter->transform()->position()));
            EXPECT_NEAR(fighter->transform()->position().y, arena()->floorHeight(), 0.1f) << "standing";
        }
    }
    EXPECT_TRUE(Warned("left its arena"));
    foe.TakeDamage(100.0f, player, false, 0.0f);
    Frames(60);
    EXPECT_EQ(game->state(), Game::States::Win);
    ExpectNoError();
}

// Back home in the middle of a charge: the run does not carry the dinosaur away from home, and
// nothing of the charge is left on.
TEST_F(MainSceneArena, LeavingTheFightMidChargeStopsTheCharge) {
    ASSERT_TRUE(game && player);
    SwitchTo(PlayerDinosaurType::Attack);
    ASSERT_NE(DragInto(MergeFamily::Speed, 0, *game->handSlot), nullptr);
    StartFight(true);
    ASSERT_TRUE(TapSkill(AttackButton()));
    Frames(10);
    ASSERT_TRUE(player->canHitByContact) << "charging";
    Tap(Centre(*game->menuGame->bBack));
    for (int i = 0; i < 50 * 10 && game->state() != Game::States::Home; ++i) Frames(1);
    ASSERT_EQ(game->state(), Game::States::Home);
    Frames(50);
    EXPECT_LT((player->transform()->position() - player->initialPosition()).magnitude(), 0.05f)
        << "still home";
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(player->canHitByContact);
    EXPECT_FLOAT_EQ(player->animator->speed, 1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(*player->transform()));
    StartFight(true);
    EXPECT_TRUE(player->CanStartSkill()) << "the next fight starts with its skills free";
    ExpectNoError();
}

// A 30 s rewarded ad at home freezes the game; the enemy keeps one turn towards the player, so the
// live tweens stay as they were.
TEST_F(MainSceneArena, LiveTweensStayBoundedDuringAFullScreenAdAtHome) {
    ASSERT_TRUE(game && player);
    sdk::LocalAdMediation& network = sdk::LocalSdks::Install(engine).localAdMediation();
    sdk::LocalAdSettings settings = network.settings();
    settings.rewardedRunTime = 30.0;
    network.SetSettings(settings);
    GameUtils::AdsManager& ads = *GameUtils::BaseManager::VQMANAGER->adsManager();
    for (int i = 0; i < 50 * 10 && !ads.IsRewardBasedVideo(); ++i) Frames(1);
    ASSERT_TRUE(ads.IsRewardBasedVideo()) << "a rewarded ad is ready";
    ASSERT_EQ(game->state(), Game::States::Home);
    Frames(10);
    const engine::TweenManager& tweens = engine::TweenManager::Of(engine);
    const int before = tweens.activeCount();
    bool closed = false;
    ASSERT_TRUE(ads.ShowRewarded([&](bool) { closed = true; }));
    int most = before;
    int frames = 0;
    for (; frames < 50 * 40 && !closed; ++frames) {
        Frames(1);
        most = std::max(most, tweens.activeCount());
    }
    EXPECT_TRUE(closed);
    EXPECT_GE(frames, 50 * 29) << "the ad stayed up for its run time";
    EXPECT_LE(most, before + 4) << "from " << before;
    ExpectNoError();
}
