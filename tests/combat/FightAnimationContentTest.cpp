/*
 * Checks the shipped fight content against what combat code asks of it: controller parameters,
 * attack animations with their events, the enemy's gait and one-shot effects. The fixture owns an
 * engine whose store reads the content folder. A test spawns a fighter with a controller and an
 * event log, sets animator parameters, steps fixed frames, then reads the journal or the current
 * state. Each journal entry carries the name of the state that was current when the event came, as
 * in "Bite:effect".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "combat/Enemy/BitePattern.h"
#include "combat/Enemy/ChargePattern.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Skills/BiteAttackSkill.h"
#include "combat/Skills/SkillBase.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "tests/support/Frames.h"

using namespace engine;

namespace {

// Fixed step in seconds; the 150 steps that the attack tests wait come to 3 s of animation.
constexpr float kDt = 0.02f;

// Stands for the fighters' event receivers: journals the events, and can chain a follow-up bite
// from the effect event as the bite skill does.
class EventLog : public Component {
public:
    std::vector<std::string> events;
    bool comboOnEffect = false;
    // The flag is cleared before the follow-up is requested, so the follow-up's own effect event
    // can't chain another one. Type 3 is the controller's "ComboBite".
    void StartSkillEffect() {
        events.push_back(State() + ":effect");
        if (comboOnEffect) {
            comboOnEffect = false;
            auto* animator = gameObject()->GetComponent<Animator>();
            animator->SetInteger("AttackType", 3);
            animator->SetTrigger("Attack");
        }
    }
    void EndAnim() { events.push_back(State() + ":end"); }

private:
    // Needs an Animator on the same object that already has a current state, since the state is
    // dereferenced without a check.
    std::string State() const {
        return gameObject()->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().state->name;
    }
};
// The tests don't call these two handlers themselves; registering them is what lets animation
// events reach them.
VQ_REGISTER_ANIMATION_EVENT(EventLog, StartSkillEffect)
VQ_REGISTER_ANIMATION_EVENT(EventLog, EndAnim)

class FightContent : public ::testing::Test {
protected:
    // Has to run before the first load, because the paths used below are relative to this folder.
    FightContent() { store().SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources"); }
    ResourceStore& store() { return engine.GetSystem<ResourceStore>(); }

    // A fighter with the controller at `path` and an event log.
    Animator* Fighter(const std::string& path) {
        GameObject* g = engine.CreateGameObject("fighter");
        // Points at the newest fighter's log. Earlier fighters stay in the engine and go on being
        // stepped, but they write to their own logs.
        log = g->AddComponent<EventLog>();
        auto* animator = g->AddComponent<Animator>();
        animator->SetController(store().Load<AnimatorController>(path));
        // A controller that failed to load shows up as a null fighter, which the tests assert on
        // before they set parameters.
        return animator->controller() ? animator : nullptr;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    static std::string State(const Animator* a) { return a->GetCurrentAnimatorStateInfo().state->name; }

    // The engine owns the fighters, so the raw log pointer below is good for as long as its
    // fighter exists.
    Engine engine;
    LogCapture capture;
    EventLog* log = nullptr;
};

// The tables name what must be present with the right type; a controller may have further
// parameters without failing here.
TEST_F(FightContent, ControllersOfferTheParametersTheFightUses) {
    using Type = AnimatorParameterType;
    const struct {
        const char* controller;
        std::vector<std::pair<const char*, Type>> parameters;
    } cases[] = {
        {"Animators/PlayerDinosaur",
         {{"Attack", Type::Trigger},
          {"Jump", Type::Trigger},
          {"Die", Type::Trigger},
          {"GetHit", Type::Trigger},
          {"AttackType", Type::Int},
          {"SpeedX", Type::Float},
          {"SpeedY", Type::Float},
          {"IsRunning", Type::Bool}}},
        {"Animators/EnemyDinosaur",
         {{"Attack", Type::Trigger},
          {"Die", Type::Trigger},
          {"GetHit", Type::Trigger},
          {"AttackType", Type::Int},
          {"SpeedX", Type::Float}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        auto controller = store().Load<AnimatorController>(c.controller);
        // Stops at the first controller that doesn't load and shows the first captured log
        // message, if there is one, as the likely reason.
        ASSERT_NE(controller, nullptr) << (capture.entries().empty() ? "" : capture.entries()[0].message);
        for (const auto& [name, type] : c.parameters) {
            const int index = controller->FindParameter(Animator::StringToHash(name));
            // Must stop the test on a negative index, which the cast below would turn into a huge
            // one.
            ASSERT_GE(index, 0) << name;
            EXPECT_EQ(controller->parameters[static_cast<size_t>(index)].type, type) << name;
        }
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

// The position in the list is the "AttackType" value, so 0 plays "Bite" and 6 plays "Buff". One
// fighter plays them in turn, and each pass starts from the idle state that the pass before ended
// in.
TEST_F(FightContent, EveryPlayerAttackFiresItsEffectThenItsEndAndReturnsToIdle) {
    Animator* player = Fighter("Animators/PlayerDinosaur");
    ASSERT_NE(player, nullptr);
    const char* states[] = {"Bite", "Headbutt", "JumpAttack", "ComboBite", "Roar", "Spit", "Buff"};
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(states[type]);
        log->events.clear();
        // Trigger and type are both set before the next step, so the animator sees them together
        // and their order here doesn't matter.
        player->SetTrigger("Attack");
        player->SetInteger("AttackType", type);
        Steps(150);
        EXPECT_EQ(log->events, (std::vector<std::string>{std::string(states[type]) + ":effect",
                                                         std::string(states[type]) + ":end"}));
        EXPECT_EQ(State(player), "Idle");
    }
}

// Every "AttackType" that a shipped skill or an enemy pattern of a shipped map sets (with the
// follow-up bite of a combo) starts an animation of its fighter's controller that sends its effect
// event and then its end event.
TEST_F(FightContent, EveryAttackTypeTheShippedSkillsAndPatternsUseHasItsAnimation) {
    // Emplace keeps the first user of a type. Two skills sharing type 0 therefore lead to one run,
    // and the kept name serves only the failure message.
    std::map<int, std::string> skillTypes;  // type -> a skill that uses it
    for (const auto& entry : std::filesystem::directory_iterator(store().contentRoot() / "Combat/Skills")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        auto prefab = store().Load<TemplateAsset>("Combat/Skills/" + name);
        ASSERT_NE(prefab, nullptr) << name;
        const auto* skill = prefab->root().GetComponent<Velquin::SkillBase>();
        ASSERT_NE(skill, nullptr) << name;
        skillTypes.emplace(skill->attackAnimationType, name);
        // A combo starts a second animation that isn't in the skill's own type field, so its type
        // is added separately.
        if (const auto* bite = dynamic_cast<const Velquin::BiteAttackSkill*>(skill); bite && bite->hasCombo)
            skillTypes.emplace(Velquin::BiteAttackSkill::kComboAttackType, name);
    }
    std::map<int, std::string> patternTypes;
    for (const auto& [name, map] : store().LoadAll<TemplateAsset>("Maps")) {
        for (const auto* pattern : map->root().GetComponentsInChildren<Velquin::EnemyPattern>(true)) {
            if (dynamic_cast<const Velquin::ChargePattern*>(pattern)) continue;  // a run, no attack animation
            patternTypes.emplace(pattern->animationType, name);
            if (const auto* bite = dynamic_cast<const Velquin::BitePattern*>(pattern); bite && bite->hasCombo)
                patternTypes.emplace(Velquin::BitePattern::COMBO_ANIMATION_TYPE, name);
        }
    }
    // Without these two checks an empty search would let the loop below pass without testing
    // anything.
    ASSERT_FALSE(skillTypes.empty());
    ASSERT_FALSE(patternTypes.empty());
    for (const auto& [controller, types] : {std::pair{"Animators/PlayerDinosaur", skillTypes},
                                            std::pair{"Animators/EnemyDinosaur", patternTypes}}) {
        for (const auto& [type, user] : types) {
            SCOPED_TRACE(std::string(controller) + " AttackType " + std::to_string(type) + " of " + user);
            // A fresh fighter for each type, so neither a journal nor an unfinished state carries
            // over from the type before.
            Animator* fighter = Fighter(controller);
            ASSERT_NE(fighter, nullptr);
            fighter->SetInteger("AttackType", type);
            fighter->SetTrigger("Attack");
            Steps(150);
            // Has to be an assert, as the lines below index both entries.
            ASSERT_EQ(log->events.size(), 2u);
            // The state's name isn't known here, so only the part from the colon on is compared:
            // "Bite:effect" gives ":effect".
            EXPECT_EQ(log->events[0].substr(log->events[0].find(':')), ":effect");
            EXPECT_EQ(log->events[1].substr(log->events[1].find(':')), ":end");
            // Searching backwards from position 0 finds "Idle" only at the very start of the
            // entry, so 0 would mean that the idle state sent the event.
            EXPECT_NE(log->events[0].rfind("Idle", 0), 0u) << "an attack state, not the idle one";
            EXPECT_FALSE(fighter->GetBool("Attack")) << "the trigger was taken";
        }
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

// The first bite is cut short by its follow-up and sends no end event, so exactly one end is
// expected for the pair. "AttackType" is left unset, and the expected first state is type 0,
// "Bite".
TEST_F(FightContent, BiteComboAndHitsNeverCostThePlayerItsEndEvent) {
    Animator* player = Fighter("Animators/PlayerDinosaur");
    ASSERT_NE(player, nullptr);
    log->comboOnEffect = true;
    player->SetTrigger("Attack");
    Steps(150);
    EXPECT_EQ(log->events, (std::vector<std::string>{"Bite:effect", "ComboBite:effect", "ComboBite:end"}))
        << "the follow-up bite hits again and gives the joystick back";

    log->events.clear();
    // Replaces the 3 that the follow-up left behind. The combo flag was cleared by the first
    // effect event, so the headbutt isn't chained.
    player->SetInteger("AttackType", 1);
    player->SetTrigger("Attack");
    Steps(10);
    // The hit comes 10 steps, or 0.2 s, after the attack was asked for, and both headbutt events
    // are still expected.
    player->SetTrigger("GetHit");
    Steps(150);
    EXPECT_EQ(log->events, (std::vector<std::string>{"Headbutt:effect", "Headbutt:end"}));
}

// Starting from idle, this order of speeds crosses between idle, walk and charge in all six
// directions, so a missing transition shows up. Each change gets 30 steps, or 0.6 s, to settle.
TEST_F(FightContent, EnemyGaitFollowsSpeedX) {
    Animator* enemy = Fighter("Animators/EnemyDinosaur");
    ASSERT_NE(enemy, nullptr);
    const struct {
        float speedX;
        const char* state;
    } gait[] = {{0.1f, "Walk"}, {1.0f, "Charge"}, {0.1f, "Walk"},
                {0.0f, "Idle"}, {1.0f, "Charge"}, {0.0f, "Idle"}};
    for (const auto& g : gait) {
        enemy->SetFloat("SpeedX", g.speedX);
        Steps(30);
        EXPECT_EQ(State(enemy), g.state) << g.speedX;
    }
}

TEST_F(FightContent, OneShotEffectsCleanUpAfterThemselves) {
    auto effects = store().LoadAll<TemplateAsset>("Effects");
    ASSERT_GE(effects.size(), 5u);
    for (const auto& [name, effect] : effects) {
        SCOPED_TRACE(name);
        const auto* fx = effect->root().GetComponent<ParticleEffect>();
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(fx->playOnAwake);
        if (fx->looping) continue;  // auras and shields: their skill destroys them
        // The reference is what shows the clean-up: it turns empty once the spawned object is
        // destroyed.
        Ref<GameObject> spawned(engine.Instantiate(effect->root(), Vector3(0, 1, 0), Quaternion::identity()));
        Steps(1);
        EXPECT_GT(spawned->GetComponent<ParticleEffect>()->particleCount(), 0);
        // A particle born at the very end of the emission still lives its full lifetime, so the
        // wait is the sum of both. A duration of 1 s and a lifetime of 0.5 s make 1.5 s.
        Steps(engine::test::FramesFor(fx->duration + fx->startLifetime, kDt));
        EXPECT_TRUE(spawned.IsEmpty());
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

}  // namespace
