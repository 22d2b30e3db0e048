/*
 * Puts a Player in a CombatTestWorld and checks type switching, contact damage, death, reset,
 * stick movement and skills driven by animation events. The fixtures build on PlayerTest, which
 * adds an unlock slot; ContactTest adds a skilled hand piece and things to touch, while DeathTest
 * and MovementTest start in the Playing state with the joystick shown. Tests call the player or
 * set its public state, then advance simulated time with Frames or Seconds, so an expectation
 * holds only at its place on that timeline. The two animation tests at the end build their own
 * world with a controller that has real attack and death transitions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Skills/SkillAnimatorEvent.h"
#include "combat/Skills/SkillBase.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "tests/combat/CombatTestWorld.h"

using namespace Velquin;
using Velquin::test::CombatTestWorld;

namespace {

// Dereferences the held animator without a check, so the player must already have one.
engine::Animator& AnimatorOf(Player& p) {
    return *p.animator.get();
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The merge slot, the unlock component and the game's reference to it are set up in one
        // batch, and one frame runs afterwards, so each test body starts with the slot already
        // known to the game.
        world.engine.CreateInBatch([&] {
            engine::GameObject* node = world.engine.CreateGameObject("UnlockSlot");
            node->AddComponent<MergeGridSlot>();
            unlock = node->AddComponent<UnlockTypeMergeSlot>();
            world.game->unlockTypeMergeSlot = unlock;
        });
        world.Frames(1);
    }
    // The type's stats, colour and health are applied; false while the old type still shows.
    bool ShowsType(PlayerDinosaurType type) const {
        // The enum value is the index into both statsType and typeMaterial, so the two arrays must
        // keep the order of the enumerators.
        const EntityStats& s = world.player->statsType[static_cast<size_t>(type)];
        // Base health and attack are compared with the type's own entry, and the material by
        // pointer. Current health is not part of this check, so tests that care about it assert it
        // separately.
        return world.player->stats.baseMaxHealthPoint == s.baseMaxHealthPoint &&
               world.player->stats.baseAttackPower == s.baseAttackPower &&
               world.renderer->sharedMaterial() == world.player->typeMaterial[static_cast<size_t>(type)];
    }
    bool CapsuleOn() const { return world.capsule->enabled(); }

    CombatTestWorld world;
    // Points to a component on an object the world's engine created, so it is usable only as long
    // as world is.
    UnlockTypeMergeSlot* unlock = nullptr;
};

TEST_F(PlayerTest, CreationRegistersAppliesTheTypeAndUnlocksTheFirst) {
    EXPECT_EQ(VQBehaviour::PLAYER.get(), world.player);
    EXPECT_TRUE(ShowsType(PlayerDinosaurType::Average));
    EXPECT_TRUE(world.data->GetDinosaurTypeUnlocked(PlayerDinosaurType::Average));
    EXPECT_EQ(world.player->currentHealthPoint(), world.player->maxHealthPoint());
    // Average at level 1: 100 + 1 x 10.
    EXPECT_EQ(world.player->maxHealthPoint(), 110);
    EXPECT_TRUE(world.bPlay->gameObject()->activeSelf());
}

// The types form a ring, Defense, Average, Attack and back to Defense: true steps forward and
// false steps back. The last case, Attack with true, covers the wrap to Defense.
TEST_F(PlayerTest, SwitchingCyclesThroughTheThreeTypes) {
    struct Case {
        PlayerDinosaurType from;
        bool add;
        PlayerDinosaurType to;
    };
    for (const Case& c : {Case{PlayerDinosaurType::Average, false, PlayerDinosaurType::Defense},
                          Case{PlayerDinosaurType::Defense, true, PlayerDinosaurType::Average},
                          Case{PlayerDinosaurType::Average, true, PlayerDinosaurType::Attack},
                          Case{PlayerDinosaurType::Attack, false, PlayerDinosaurType::Average},
                          Case{PlayerDinosaurType::Attack, true, PlayerDinosaurType::Defense}}) {
        // Written directly so that each case starts from its own type, whatever the previous case
        // ended on.
        world.player->currentType = c.from;
        world.player->SwitchType(c.add);
        // currentType changes within the SwitchType call itself; the stats and material follow
        // only when the leap is halfway through.
        EXPECT_EQ(world.player->currentType, c.to);
        // A switch takes about 2 s, so 2.2 s lets it finish before the next case starts another.
        world.Seconds(2.2f);
    }
}

TEST_F(PlayerTest, ASwitchLeapsOutAppliesAtOneSecondAndLandsHomeWithTheColliderBack) {
    const engine::Vector3 home = world.player->initialPosition();
    const engine::Vector3 forward = world.player->transform()->forward();
    // Turned on first, so that finding it off after SwitchType can only be the switch's doing.
    world.bPlay->interactable = true;
    world.player->SwitchType(true);
    EXPECT_FALSE(CapsuleOn());
    EXPECT_FALSE(world.bPlay->interactable);
    world.Frames(1);
    // The animator consumed nothing: no transition uses "Jump" in the test controller.
    EXPECT_TRUE(AnimatorOf(*world.player).GetBool(Player::JUMP));
    world.Seconds(0.38f);  // the leap waits 0.4 s
    // The frame above plus 0.38 s stays within the 0.4 s wait, so the player has not left home
    // yet.
    EXPECT_NEAR(world.player->transform()->position().z, home.z, 1e-4f);
    world.Seconds(0.5f);  // 0.9 s: landed 2.5 units ahead
    EXPECT_NEAR((world.player->transform()->position() - (home + forward * 2.5f)).magnitude(), 0.0f, 1e-3f);
    // The leap out is over, but the old type must still show: the change belongs to the 1 s mark,
    // not to the landing.
    EXPECT_TRUE(ShowsType(PlayerDinosaurType::Average));
    world.Seconds(0.1f);  // 1.0 s: the new type, 2.5 units behind home
    EXPECT_TRUE(ShowsType(PlayerDinosaurType::Attack));
    // The new type starts with full health measured against its own maximum, not with the amount
    // carried over from the old one.
    EXPECT_EQ(world.player->currentHealthPoint(), world.player->maxHealthPoint());
    EXPECT_NEAR((world.player->transform()->position() - (home - forward * 2.5f)).magnitude(), 0.0f, 1e-3f);
    world.Seconds(0.9f);
    // About 1.9 s in, the capsule must still be off; it returns only with the landing at home.
    EXPECT_FALSE(CapsuleOn());
    world.Seconds(0.12f);  // about 2 s: home, collider back
    EXPECT_NEAR((world.player->transform()->position() - home).magnitude(), 0.0f, 1e-3f);
    EXPECT_TRUE(CapsuleOn());
}

TEST_F(PlayerTest, ALockedTypeShowsTheUnlockSlotWithTheTierItNeeds) {
    struct Case {
        bool add;
        PlayerDinosaurType type;
        int tier;
    };
    // Neither case resets currentType: the first goes from Average to Attack, and the second goes
    // on from Attack to Defense. A locked type is therefore still selected, and only the Play
    // button gives way to the unlock slot.
    for (const Case& c :
         {Case{true, PlayerDinosaurType::Attack, 3}, Case{true, PlayerDinosaurType::Defense, 5}}) {
        world.player->SwitchType(c.add);
        // 1.1 s is just past the 1 s mark at which the type is applied, and with it the choice
        // between Play button and unlock slot.
        world.Seconds(1.1f);
        EXPECT_FALSE(world.bPlay->gameObject()->activeSelf());
        EXPECT_TRUE(unlock->gameObject()->activeSelf());
        EXPECT_EQ(unlock->dinoType, c.type);
        EXPECT_EQ(unlock->resTierNeeded, c.tier);
        // Brings the total to 2.1 s, so this switch has ended before the next one begins.
        world.Seconds(1.0f);
    }
    world.data->SetDinosaurTypeUnlocked(PlayerDinosaurType::Attack);
    // Back to Average, so that the same forward step lands on Attack again, which is now unlocked
    // and must bring the Play button back.
    world.player->currentType = PlayerDinosaurType::Average;
    world.player->SwitchType(true);
    world.Seconds(1.1f);
    EXPECT_TRUE(world.bPlay->gameObject()->activeSelf());
    EXPECT_FALSE(unlock->gameObject()->activeSelf());
}

// The skill powers tell the types apart: the attack skill has 1.0 while the type is Average, and
// both skills have 2.0 once Attack is applied. Attack is unlocked beforehand so that the switch
// can end with Play.
TEST_F(PlayerTest, ASwitchWithASkilledHandPieceEndsWithPlayAndTheNewTypesSkills) {
    world.MakeHandAndHeadSlots();
    world.data->SetDinosaurTypeUnlocked(PlayerDinosaurType::Attack);
    world.handSlot->mergeGridSlot()->SetGridObject(world.Item(world.Piece("Sword", {}, true, true), nullptr),
                                                   true, true);
    world.headSlot->mergeGridSlot()->SetGridObject(world.Item(nullptr, world.Piece("Cap", {}, true, false)),
                                                   true, true);
    ASSERT_FLOAT_EQ(world.player->currentAttackSkill()->skillPower, 1.0f);
    world.player->SwitchType(true);
    // Play is blocked from the start of the switch and released once the new type is in place,
    // here checked at 1.1 s.
    EXPECT_FALSE(world.bPlay->interactable);
    world.Seconds(1.1f);
    EXPECT_TRUE(world.bPlay->interactable);
    ASSERT_NE(world.player->currentAttackSkill(), nullptr);
    EXPECT_FLOAT_EQ(world.player->currentAttackSkill()->skillPower, 2.0f);
    EXPECT_FLOAT_EQ(world.player->currentSupportSkill()->skillPower, 2.0f);
    // Compared by pointer: the menu's preview must hold the very skill object the player now uses,
    // not the old type's.
    EXPECT_EQ(world.menuGame->previewAttackSkill->currentSkill.get(), world.player->currentAttackSkill());
}

class ContactTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        world.MakeHandAndHeadSlots();
        world.handSlot->mergeGridSlot()->SetGridObject(
            world.Item(world.Piece("Horn", {}, true, true), nullptr), true, true);
        // Read only after the piece is in the slot, as the skill comes with it. A failed ASSERT in
        // SetUp keeps the test body from running, so tests need no null check.
        skill = world.player->currentAttackSkill();
        ASSERT_NE(skill, nullptr);
        // Half power makes the skill's factor visible in the damage; with 1.0 a formula that
        // ignored it would pass as well.
        skill->skillPower = 0.5f;
        enemy = world.MakeFighter("Enemy", 200, 1.0f, 2.0f);
        enemy->gameObject()->SetTag("Enemy");
        enemy->transform()->SetPosition({0.0f, 0.0f, 3.0f});
        tree = world.engine.CreateGameObject("Tree");
        tree->SetTag("Tree");
        // Left without a tag, to stand for a contact that is neither enemy nor tree.
        rock = world.engine.CreateGameObject("Rock");
    }
    // Calls the collision handler directly with only the other object filled in, so these tests
    // depend on neither colliders nor movement. ThePhysicsDeliversTheContact covers the real
    // route.
    void Touch(engine::GameObject* other) {
        engine::Collision contact;
        contact.gameObject = other;
        world.player->OnCollisionEnter(contact);
    }
    SkillBase* skill = nullptr;
    EntityDamageable* enemy = nullptr;
    engine::GameObject* tree = nullptr;
    engine::GameObject* rock = nullptr;
};

TEST_F(ContactTest, DuringAChargeTouchingTheEnemyHurtsItOnceAndStopsTheSkill) {
    world.player->canHitByContact = true;
    // Set to false as during a charge, so that its return to true shows that the contact ended the
    // skill.
    world.player->canMove = false;
    const float a = world.player->attackPower();
    // Damage is the square of attack times skill power, divided by the enemy's 2. With an attack
    // of 10, that is 5 x 5 / 2 = 12.5, and the 187.5 left rounds to 188, since nearbyint sends
    // halves to the even number in the default rounding mode.
    const int expected = static_cast<int>(std::nearbyint(200.0f - (a * 0.5f) * (a * 0.5f) / 2.0f));
    Touch(enemy->gameObject());
    EXPECT_EQ(enemy->currentHealthPoint(), expected);
    EXPECT_TRUE(world.player->canMove);
    world.Seconds(0.5f);
    // Knocked back away from the player.
    EXPECT_NEAR(enemy->transform()->position().z, 5.0f, 1e-3f);
}

// Three contacts are told apart: the rock leaves the charge running, the tree ends it without
// harming anyone, and the enemy takes nothing once canHitByContact is off.
TEST_F(ContactTest, TreesOnlyStopTheChargeAndOtherContactsOrNoChargeDoNothing) {
    world.player->canHitByContact = true;
    world.player->canMove = false;
    Touch(rock);
    EXPECT_FALSE(world.player->canMove);
    Touch(tree);
    EXPECT_TRUE(world.player->canMove);
    EXPECT_EQ(enemy->currentHealthPoint(), 200);
    world.player->canHitByContact = false;
    Touch(enemy->gameObject());
    EXPECT_EQ(enemy->currentHealthPoint(), 200);
}

TEST_F(ContactTest, ThePhysicsDeliversTheContact) {
    // Only this test needs a collider on the enemy, since the contact has to come from the physics
    // step.
    enemy->gameObject()->AddComponent<engine::BoxCollider>();
    world.player->canHitByContact = true;
    world.body->SetVelocity({0.0f, 0.0f, 10.0f});
    for (int i = 0; i < 50 && enemy->currentHealthPoint() == 200; ++i) {
        // The push is renewed each frame while the charge flag is on, so that nothing slowing the
        // body keeps it from arriving; once contact clears the flag the pushing stops. The loop
        // gives up after 50 frames, and the check below then fails.
        if (world.player->canHitByContact) world.body->SetVelocity({0.0f, 0.0f, 10.0f});
        world.Frames(1);
    }
    EXPECT_LT(enemy->currentHealthPoint(), 200);
}

class DeathTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        world.player->onDie.Subscribe([this] { ++deaths; });
        // Keeps the engine time at which the game turned to Lose. The starting -1 means it never
        // happened, which the Home test relies on.
        world.game->onStateChange.Subscribe([this](GameStates s) {
            if (s == GameStates::Lose) loseAt = world.engine.time().time();
        });
        world.game->SetState(GameStates::Playing);
        // The joystick is shown and movement allowed beforehand, so that a death has something to
        // switch off.
        world.game->joystick->SetActive(true);
        world.player->canMove = true;
    }
    int deaths = 0;
    float loseAt = -1.0f;
};

TEST_F(DeathTest, TheNKeyKillsFreezesAndLosesOneSecondLater) {
    world.body->SetVelocity({3.0f, -1.0f, 2.0f});
    world.HoldStick({0.5f, 0.5f});
    world.engine.GetSystem<engine::Input>().QueueKeyDown("n");
    world.Frames(1);
    // The key is only queued above and takes effect in the frame just run, so this is the time of
    // death from which the delay is measured.
    const float diedAt = world.engine.time().time();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(world.player->canMove);
    EXPECT_FALSE(world.game->joystick->activeSelf());
    EXPECT_FLOAT_EQ(world.joystick->Horizontal(), 0.0f);
    EXPECT_TRUE(AnimatorOf(*world.player).GetBool(EntityDamageable::DIE));
    EXPECT_EQ(world.game->state(), GameStates::Playing);
    // 0.96 s stops just short of the one-second delay, and the next 0.1 s crosses it.
    world.Seconds(0.96f);
    EXPECT_EQ(world.game->state(), GameStates::Playing);
    world.Seconds(0.1f);
    EXPECT_EQ(world.game->state(), GameStates::Lose);
    // The tolerance allows for the delay being noticed on a frame rather than at the exact second.
    EXPECT_NEAR(loseAt - diedAt, 1.0f, 0.021f);
}

// Die leaves a Lose pending for one second later. Leaving for Home in the meantime must cancel its
// effect, so the test waits 1.5 s, well past the moment it would have come.
TEST_F(DeathTest, ADeathAfterTheFightEndedChangesNothing) {
    world.player->Die();
    world.game->SetState(GameStates::Home);
    world.Seconds(1.5f);
    EXPECT_EQ(world.game->state(), GameStates::Home);
    EXPECT_EQ(loseAt, -1.0f);
}

TEST_F(PlayerTest, ResetPlayerPutsItHomeWithFullHealthAndStill) {
    // Position, heading, health, movement and attack type are all moved off their resting values,
    // so that each check below can fail if ResetPlayer leaves one out.
    world.player->transform()->SetPosition({4.0f, 0.0f, -3.0f});
    world.player->transform()->SetEulerAngles({0.0f, 70.0f, 0.0f});
    world.player->SetCurrentHealthPoint(3);
    world.player->canMove = true;
    AnimatorOf(*world.player).SetInteger(Player::ATTACK_TYPE, 3);
    world.player->ResetPlayer();
    EXPECT_EQ(world.player->transform()->position(), world.player->initialPosition());
    EXPECT_NEAR(world.player->transform()->forward().z, 1.0f, 1e-5f);
    EXPECT_EQ(world.player->currentHealthPoint(), world.player->maxHealthPoint());
    EXPECT_FALSE(world.player->canMove);
    EXPECT_EQ(AnimatorOf(*world.player).GetInteger(Player::ATTACK_TYPE), 0);
}

// The animation events carry no skill of their own, so Attack must store it as currentSkillUsed as
// well as set the trigger that starts the animation.
TEST_F(PlayerTest, AttackHandsTheSkillToTheAnimationEvents) {
    world.MakeHandAndHeadSlots();
    world.handSlot->mergeGridSlot()->SetGridObject(world.Item(world.Piece("Horn", {}, true, true), nullptr),
                                                   true, true);
    SkillBase* skill = world.player->currentAttackSkill();
    world.player->Attack(skill);
    EXPECT_EQ(world.player->skillAnimatorEvent()->currentSkillUsed.get(), skill);
    EXPECT_TRUE(AnimatorOf(*world.player).GetBool(Player::ATTACK));
}

class MovementTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        world.game->SetState(GameStates::Playing);
        world.game->joystick->SetActive(true);
        world.player->canMove = true;
    }
    engine::Vector3 Velocity() const { return world.body->velocity(); }
};

TEST_F(MovementTest, TheStickTurnsTheBodyAndSetsThePaceAlongItsHeading) {
    const float s = world.player->speed();
    world.HoldStick({1.0f, 0.0f});  // right, in the camera's frame (the camera looks along +z)
    world.Frames(2);
    EXPECT_NEAR(world.player->transform()->forward().x, 1.0f, 1e-3f);
    // A full stick gives the full speed along the new heading, here +x.
    EXPECT_NEAR(Velocity().x, s, 1e-3f);
    EXPECT_NEAR(Velocity().z, 0.0f, 1e-3f);
    world.HoldStick({0.0f, -0.5f});
    world.Frames(2);
    EXPECT_NEAR(world.player->transform()->forward().z, -1.0f, 1e-3f);
    // Half a stick gives half the speed: the stick's length scales the pace, while its direction
    // only sets the heading.
    EXPECT_NEAR(Velocity().magnitude(), 0.5f * s, 1e-3f);
    // Positive although the body runs towards world -z, because the value is measured along the
    // body's own heading.
    EXPECT_GT(AnimatorOf(*world.player).GetFloat(PlayerMovement::SPEED_Y), 0.0f);
}

TEST_F(MovementTest, TheStickIsReadInTheCamerasFrame) {
    // The yaw of 90 degrees makes the camera look along +x, so stick up must mean +x. The 30
    // degree pitch must drop out, or the body would tip towards the ground.
    world.cam->vqCamera->transform()->SetEulerAngles({30.0f, 90.0f, 0.0f});
    world.HoldStick({0.0f, 1.0f});
    world.Frames(2);
    const engine::Vector3 f = world.player->transform()->forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
    EXPECT_NEAR(f.y, 0.0f, 1e-3f);
}

TEST_F(MovementTest, ASlowInputStopsTheBodyButStillFeedsTheAnimatorAndKeepsTheFall) {
    world.HoldStick({0.0f, 1.0f});
    world.Frames(3);
    const float runningY = AnimatorOf(*world.player).GetFloat(PlayerMovement::SPEED_Y);
    ASSERT_GT(runningY, 0.0f);
    // Makes even a full stick too slow to move the body, without touching the stick or canMove.
    world.player->stats.baseSpeed = 0.1f;
    world.HoldStick({0.0f, 1.0f});
    world.body->SetVelocity({0.0f, -4.0f, 0.0f});
    world.Frames(1);
    EXPECT_FLOAT_EQ(Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(Velocity().z, 0.0f);
    // Only the horizontal velocity is cleared; the fall must survive, or a slow input would hold
    // the body in the air.
    EXPECT_NEAR(Velocity().y, -4.0f, 1e-4f);
    // Damped towards 0.1 x forward: one sixth of the gap per step.
    const float y = AnimatorOf(*world.player).GetFloat(PlayerMovement::SPEED_Y);
    // After one step the value lies between the two: from 3.1, for example, the gap to 0.1 is 3.0,
    // a sixth of it is 0.5, and 2.6 remains.
    EXPECT_LT(y, runningY);
    EXPECT_GT(y, 0.1f);
}

TEST_F(MovementTest, NoMovementWhileItMayNotMoveOrOutsideAFight) {
    world.player->canMove = false;
    world.body->SetVelocity({2.0f, 0.0f, 2.0f});
    world.HoldStick({0.0f, 1.0f});
    EXPECT_FLOAT_EQ(Velocity().x, 0.0f);
    world.player->canMove = true;
    world.game->SetState(GameStates::Home);
    world.body->SetVelocity({2.0f, 0.0f, 2.0f});
    world.Frames(1);
    // Outside a fight the velocity is left as it was set, whereas canMove false during a fight
    // zeroes it.
    EXPECT_NEAR(Velocity().x, 2.0f, 1e-4f);
}

TEST_F(MovementTest, FreezeCentresTheStickAndStopsTheBody) {
    world.HoldStick({0.0f, 1.0f});
    // No frame is run afterwards: both the stick and the body must be still as soon as the call
    // returns.
    world.player->FreezePlayer();
    EXPECT_FLOAT_EQ(world.joystick->Vertical(), 0.0f);
    EXPECT_EQ(Velocity(), engine::Vector3::zero());
}

}  // namespace

namespace {

// Counts the effect events its animation delivers.
struct CountingSkill : SkillBase {
    int effects = 0;
    // Replaces the base effect without calling it, so the event is counted and no hit is dealt.
    void StartSkillEffect() override { ++effects; }
};

// A controller with one attack animation, "Bite", for the "AttackType" values below 3, and the
// death; the bite sends its effect event at 0.4 s and its end event at 0.9 s.
std::shared_ptr<engine::AnimatorController> BiteController() {
    // Works on a copy, so the states and transitions changed here do not reach the controller it
    // came from.
    auto controller = std::make_shared<engine::AnimatorController>(*CombatTestWorld::FighterController());
    controller->states.push_back(engine::AnimatorStateDef{
        "Bite", "", 1.0f, false, 1.0f, {{0.4f, "StartSkillEffect", 0, 0, ""}, {0.9f, "EndAnim", 0, 0, ""}}});
    controller->states.push_back(engine::AnimatorStateDef{"Die", "", 1.5f, false, 1.0f, {}});
    // Replaces the copied transitions altogether. Both death and bite can start from any state, so
    // a death can interrupt a running bite. "Less 3" leaves attack types of 3 and above without an
    // animation, which the last test uses.
    controller->transitions = {{engine::AnimatorTransitionDef::kAnyState,
                                "Die",
                                {{"Die", engine::AnimatorConditionMode::If, 0}},
                                -1,
                                0,
                                false},
                               {engine::AnimatorTransitionDef::kAnyState,
                                "Bite",
                                {{"Attack", engine::AnimatorConditionMode::If, 0},
                                 {"AttackType", engine::AnimatorConditionMode::Less, 3}},
                                -1,
                                0,
                                false},
                               {"Bite", "Idle", {}, 1.0f, 0.0f, true}};
    // Link returns an empty string on success and otherwise the reason it refused, which is added
    // to the test's failures.
    if (const std::string refused = controller->Link(); !refused.empty()) ADD_FAILURE() << refused;
    return controller;
}

TEST(PlayerAttackAnimation, TheClipsEffectAndEndEventsReachTheSkillAndGiveMovementBack) {
    CombatTestWorld world;
    world.player->animator->SetController(BiteController());
    world.Frames(1);  // the game opens at home
    world.game->SetState(GameStates::Playing);
    world.player->canMove = true;
    CountingSkill* skill = world.engine.CreateGameObject("Bite")->AddComponent<CountingSkill>();
    skill->playerCanMove = false;
    skill->UseSkill();
    EXPECT_FALSE(world.player->canMove);
    // The waits add up to 0.3, 0.5 and 1.0 s, on either side of the effect event at 0.4 s and
    // beyond the end event at 0.9 s. Movement must come back with the end event, not with the
    // effect.
    world.Seconds(0.3f);
    EXPECT_EQ(skill->effects, 0);
    world.Seconds(0.2f);
    EXPECT_EQ(skill->effects, 1);
    EXPECT_FALSE(world.player->canMove);
    world.Seconds(0.5f);
    EXPECT_TRUE(world.player->canMove);
    EXPECT_EQ(skill->effects, 1);
}

// A skill starts only when the dinosaur is free for it: alive, not charging, and not in the
// animation of a skill, which ends with its end event or when something cuts it short.
TEST(PlayerAttackAnimation, ASkillStartsOnlyOnceTheAnimationBeforeHasEnded) {
    CombatTestWorld world;
    world.player->animator->SetController(BiteController());
    world.Frames(1);
    world.game->SetState(GameStates::Playing);
    CountingSkill* skill = world.engine.CreateGameObject("Bite")->AddComponent<CountingSkill>();
    SkillAnimatorEvent& events = *world.player->skillAnimatorEvent();
    EXPECT_TRUE(world.player->CanStartSkill());

    skill->UseSkill();
    // No frame has run yet, so the bite has not begun; the waiting trigger alone must already
    // block a second use.
    EXPECT_FALSE(skill->CanUseSkill()) << "its trigger is set";
    world.Seconds(0.5f);
    EXPECT_FALSE(skill->CanUseSkill()) << "past its effect, before its end";
    world.Seconds(0.5f);
    EXPECT_TRUE(skill->CanUseSkill()) << "its end event came";

    skill->UseSkill();
    world.Seconds(0.2f);
    // Trigger and health are set by hand, 0.2 s into the bite, so the death animation takes over
    // before either of the bite's events is reached.
    world.player->animator->SetTrigger(EntityDamageable::DIE);
    world.player->SetCurrentHealthPoint(0);
    world.Seconds(0.2f);
    EXPECT_FALSE(skill->CanUseSkill()) << "a dead dinosaur fires nothing";
    // Healing removes the only other obstacle, being dead. If the end event of the interrupted
    // bite were still awaited, no skill could ever start again.
    world.player->Heal(10);
    EXPECT_TRUE(skill->CanUseSkill()) << "the death cut the bite short: no end event is awaited";
    // The last skill stays recorded after the bite was cut short, so a set currentSkillUsed does
    // not by itself mean that a skill is running.
    EXPECT_EQ(events.currentSkillUsed.get(), skill);

    world.player->canHitByContact = true;
    EXPECT_FALSE(skill->CanUseSkill()) << "a charge is running";
    world.player->canHitByContact = false;

    // No animation takes "AttackType" 5: the trigger would wait and start a later skill's bite.
    skill->attackAnimationType = 5;
    // Must exist before Attack is called in order to catch the error it logs.
    engine::LogCapture log;
    world.player->Attack(skill);
    EXPECT_FALSE(world.player->animator->GetBool(Player::ATTACK));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no attack animation for \"AttackType\" 5"));
    EXPECT_TRUE(world.player->CanStartSkill());
}

}  // namespace
