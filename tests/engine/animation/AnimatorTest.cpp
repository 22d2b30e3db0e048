/*
 * Drives animators frame by frame and checks which state they are in, how far its clip has run,
 * and on which frame each event reached its receiver. Most expectations are frame counts derived
 * from the 0.02 s step, the clip times in the fixture's controller and the playback speed.
 * Parameters are set between steps and the transitions they allow are taken inside the next step,
 * so tests set, step and then look. Later tests cover which components receive events, receivers
 * that disturb their own animator, cloning, and controllers refused when loaded or assigned.
 */
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/resources/TemplateAsset.h"

using namespace engine;
using engine::test::AnimatorFixture;
using engine::test::EventJournal;

namespace {

using Journal = std::vector<std::string>;

TEST_F(AnimatorFixture, TriggerStaysSetUntilATransitionTakesIt) {
    Steps(1);
    animator->SetInteger("AttackType", 5);  // no attack of that type: nothing can take the trigger yet
    animator->SetTrigger("Attack");
    Steps(10);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->GetBool("Attack")) << "still waiting";
    animator->SetInteger("AttackType", 0);
    Steps(1);
    EXPECT_EQ(State(), "Bite");
    EXPECT_FALSE(animator->GetBool("Attack")) << "taken by the transition";
    // Bite lasts 1.2 s, which is 60 frames and well inside the default limit of 500.
    ASSERT_GT(StepUntil("Idle"), 0);
    // AttackType is still 0, so a trigger left set would start a second Bite within these frames.
    Steps(5);
    EXPECT_EQ(State(), "Idle") << "a taken trigger does not fire again";

    animator->SetTrigger("Attack");
    // Cleared before any step, so no transition gets to see it, although AttackType 0 would let
    // Bite take it.
    animator->ResetTrigger("Attack");
    Steps(3);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorFixture, TriggerAndIntegerSetInOneFrameAreSeenTogetherInEitherOrder) {
    for (bool triggerFirst : {true, false}) {
        SCOPED_TRACE(triggerFirst ? "trigger first" : "integer first");
        // The first pass ends in Headbutt with AttackType 2. Rebinding puts both back, so the
        // second pass does not succeed on leftovers.
        animator->Rebind();
        Steps(1);
        // AttackType is not yet 2 here. Headbutt is still chosen because conditions are weighed in
        // the step, not when the trigger is set.
        if (triggerFirst) animator->SetTrigger("Attack");
        animator->SetInteger("AttackType", 2);
        if (!triggerFirst) animator->SetTrigger("Attack");
        Steps(1);
        EXPECT_EQ(State(), "Headbutt");
    }
}

TEST_F(AnimatorFixture, DampedFloatClosesASixthOfTheGapPerCall) {
    animator->SetFloat("SpeedX", 0.0f);
    float expected = 0.0f;
    for (int call = 1; call <= 4; ++call) {
        // With a damp time of 0.1 and a step of 0.02 the share closed is 0.02 / (0.1 + 0.02), a
        // sixth. From 0 towards 1 the values run 0.1667, 0.3056, 0.4213, 0.5177.
        animator->SetFloat("SpeedX", 1.0f, 0.1f, 0.02f);
        expected += (1.0f - expected) / 6.0f;
        EXPECT_NEAR(animator->GetFloat("SpeedX"), expected, 1e-6f) << "call " << call;
    }
    animator->SetFloat("SpeedX", -3.0f, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SpeedX"), -3.0f) << "no damping sets the value";
    animator->SetFloat("SpeedX", 5.0f, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SpeedX"), -3.0f) << "no time, no change";
}

// Bite: StartSkillEffect at 0.6 s of clip, EndAnim at 1.1 s, 1.2 s long.
TEST_F(AnimatorFixture, EventsComeAtClipTimeOverPlaybackSpeed) {
    // Frame counts are clip time over clip time per frame, rounded up. At speed 1 a frame is 0.02
    // s, giving 0.6 / 0.02 = 30, 55 and 60. At speed 2 it is 0.04 s, so 1.1 s takes 27.5, hence
    // 28. In the last case 15 frames cover 0.3 s; the remaining 0.3, 0.8 and 0.9 s take 8, 20 and
    // 23 more, giving 23, 35 and 38.
    const struct {
        const char* name;
        float speed;
        int changeAfter;  // frames into the clip at which the speed becomes 2 (-1: never)
        int effectAfter, endAfter, idleAfter;
    } cases[] = {
        {"speed 1", 1.0f, -1, 30, 55, 60},
        {"speed 2", 2.0f, -1, 15, 28, 30},  // 0.3 s, 0.55 s (rounded up to a frame), 0.6 s
        {"speed 1 then 2 from 0.3 s", 1.0f, 15, 23, 35, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        animator->Rebind();
        // Rebind keeps the playback speed, so each case has to set its own or it would inherit the
        // 2 left by the case before.
        animator->speed = c.speed;
        Steps(1);
        animator->SetTrigger("Attack");
        Steps(1);
        ASSERT_EQ(State(), "Bite");
        const int64_t start = frame();
        // Stepping singly lets the speed change between two exact frames; the bound of 200 ends
        // the loop if the clip never does.
        for (int i = 1; State() == "Bite" && i < 200; ++i) {
            // Before step i, i - 1 frames of the clip have played. With 15, the sixteenth frame is
            // the first at speed 2; -1 never matches.
            if (i - 1 == c.changeAfter) animator->speed = 2.0f;
            Steps(1);
        }
        // The controller lists EndAnim before StartSkillEffect, yet they are expected in order of
        // clip time.
        EXPECT_EQ(journal, (Journal{Entry(start + c.effectAfter, "StartSkillEffect"),
                                    Entry(start + c.endAfter, "EndAnim")}));
        EXPECT_EQ(frame(), start + c.idleAfter) << "back to Idle at the end of the clip";
    }
}

TEST_F(AnimatorFixture, LoopingClipFiresItsEventOncePerLoopAndLeavesAtItsExitPoint) {
    // Run: 0.5 s at state speed 2, a step at 0.25 s of clip: every 0.25 s of game time, from 0.125 s.
    animator->SetBool("IsRunning", true);
    // This step starts the blend into Run, and Run's clip counts from this frame although Idle is
    // still the current state.
    Steps(1);
    ASSERT_TRUE(animator->IsInTransition());
    const int64_t start = frame();
    Steps(30);
    // Run moves 0.04 s of clip per frame. The event at 0.25 s takes 6.25 frames, so it fires on
    // the 7th; one loop later, 0.75 s takes 18.75, so the 19th. The third, at 1.25 s, would need
    // 32 frames and only 30 have run.
    EXPECT_EQ(journal,
              (Journal{Entry(start + 7, "Step left in Run"), Entry(start + 19, "Step left in Run")}));
    // Halfway through the third stride (normalised 2.4 now): the exit point 0.5 comes at 2.5.
    animator->SetBool("IsRunning", false);
    // Normalised 2.5 is 1.25 s of clip, and 1.25 / 0.04 = 31.25 rounds up to 32 frames.
    EXPECT_EQ(StepUntil("Idle"), start + 32) << "waits for the next exit point";
    // This transition has no duration, so Idle is current at once. It begins at 0 even though Run
    // had overshot its exit point by 0.03 s.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f, 1e-6f);
}

TEST_F(AnimatorFixture, AnyStateTransitionsComeFirstAndMayRestartTheirState) {
    Steps(1);
    animator->SetTrigger("Attack");
    animator->SetTrigger("GetHit");
    Steps(1);
    EXPECT_EQ(State(), "Idle") << "blending towards Hit, which was checked before Idle's own";
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().state->name, "Hit");
    EXPECT_TRUE(animator->GetBool("Attack")) << "not taken";
    // Ten frames are the whole 0.2 s blend. Hit's clip has been running since the blend began, so
    // it stands at 0.2 s when it becomes current.
    Steps(10);
    EXPECT_EQ(State(), "Hit");
    EXPECT_FALSE(animator->IsInTransition());
    Steps(5);
    animator->SetTrigger("GetHit");
    // One frame to start the blend and ten to finish it put the restarted clip at 0.2 of 0.5 s, or
    // 0.4. Unrestarted it would have gone from 0.3 s to 0.52 s, past its end.
    Steps(11);
    EXPECT_EQ(State(), "Hit");
    // Without the restart Hit would have ended; restarted, it is 0.2 s into the new blend-in.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f)
        << "a second hit restarts Hit";

    // The transition to Dead has no duration, so a single step makes it current.
    animator->SetTrigger("Die");
    Steps(1);
    EXPECT_EQ(State(), "Dead");
    // Dead forbids a transition to itself, so its clip simply runs on for ten frames, to 0.2 s,
    // and the trigger stays set.
    animator->SetTrigger("Die");
    Steps(10);
    EXPECT_EQ(State(), "Dead");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().clipTime, 0.2f, 1e-4f) << "not restarted";
    EXPECT_TRUE(animator->GetBool("Die")) << "no transition took it";
}

TEST_F(AnimatorFixture, InterruptedClipFiresOnlyTheEventsItPassesDuringTheBlend) {
    Steps(1);
    animator->SetTrigger("Attack");
    Steps(1);
    const int64_t start = frame();
    Steps(25);  // 0.5 s into the bite
    animator->SetTrigger("GetHit");
    Steps(1);
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(animator->transitionBlend(), 0.0f, 1e-6f);
    // Five of the blend's ten frames give 0.5. The bite was at 0.52 s when the blend began and
    // gains another 0.1 s.
    Steps(5);
    EXPECT_NEAR(animator->transitionBlend(), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().clipTime, 0.62f, 1e-4f) << "the bite plays on";
    // The effect at 0.6 s falls inside the blend, which ends with the bite at 0.72 s. EndAnim at
    // 1.1 s is therefore never reached. The remaining frames let Hit finish and return to Idle.
    Steps(100);
    EXPECT_EQ(journal, (Journal{Entry(start + 30, "StartSkillEffect")})) << "the end event is lost";
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorFixture, RebindRestoresDefaultsButKeepsThePlaybackSpeed) {
    animator->speed = 3.0f;
    animator->SetFloat("SpeedX", 0.9f);
    animator->SetBool("IsRunning", true);
    Steps(20);
    ASSERT_EQ(State(), "Run");
    animator->SetTrigger("Jump");  // nothing leaves Run on it
    // Takes effect at once: the state and parameters below are read without a step in between.
    animator->Rebind();
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SpeedX"), 0.25f);
    EXPECT_FALSE(animator->GetBool("IsRunning"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_FLOAT_EQ(animator->speed, 3.0f);
    // A Jump or IsRunning that had survived the rebind would pull the animator out of Idle in
    // these frames.
    Steps(3);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorFixture, NothingAdvancesAtTimeScaleZero) {
    Steps(1);
    animator->SetTrigger("Attack");
    // Frames still step, but with no game time the animator neither advances nor takes
    // transitions.
    engine.time().SetTimeScale(0.0f);
    Steps(10);
    EXPECT_EQ(State(), "Idle");
    // The one step before the clock stopped had already moved Idle on, so a value above 0 shows
    // that stopping does not rewind it.
    const float idleTime = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    engine.time().SetTimeScale(1.0f);
    Steps(1);
    EXPECT_EQ(State(), "Bite") << "the trigger waited";
    EXPECT_GT(idleTime, 0.0f);

    journal.clear();
    // 29 frames bring the bite to 0.58 s, one frame short of its effect event.
    Steps(29);
    engine.time().SetTimeScale(0.0f);
    Steps(50);
    EXPECT_TRUE(journal.empty()) << "the effect event at 0.6 s waits with the clock";
    engine.time().SetTimeScale(1.0f);
    // The first of these frames lands exactly on 0.6 s and the second goes past it, so rounding
    // cannot decide whether the event fires.
    Steps(2);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(AnimatorFixture, UnknownOrMistypedParametersWarnOncePerName) {
    LogCapture log;
    animator->SetTrigger("Jmup");
    animator->SetTrigger("Jmup");
    animator->SetFloat("Attack", 1.0f);
    animator->SetFloat("Attack", 2.0f);
    // An unknown name reads as 0 and also warns. With one warning each for "Jmup" and "Attack",
    // that makes the three counted below.
    EXPECT_EQ(animator->GetInteger("Nope"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dino"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Attack\" is not a float"));
    // The mistyped SetFloat calls must leave the trigger unset, otherwise the steps below would
    // start an attack.
    EXPECT_FALSE(animator->GetBool("Attack"));
    Steps(2);
    EXPECT_EQ(State(), "Idle");

    // The warning names the parameter meant, also when the caller holds only its id, and the file.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter \"Jmup\" in controller Animators/Dino"));
    // Hashing the text also records it, which is how a call that passes only the id can still be
    // reported by name.
    const int typo = Animator::StringToHash("AtackType");
    animator->SetInteger(typo, 2);
    animator->SetInteger(typo, 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter \"AtackType\""));
}

// Receivers: only components of the animator's own object whose class registered the operation; a
// disabled one too.
class LateJournal : public EventJournal {};
// Registers no animation event, so sitting beside the receivers brings it none.
class Bystander : public engine::Component {};

TEST_F(AnimatorFixture, EventsReachTheRegisteredComponentsOfTheAnimatorsObject) {
    // Registers nothing itself and is reached through the operations registered for its base
    // class, although disabled.
    dino->AddComponent<LateJournal>()->SetEnabled(false);
    dino->AddComponent<Bystander>();
    // Writes to the same journal, so an event wrongly delivered to this other object would appear
    // as a third entry.
    engine.CreateGameObject("Model", dino)->AddComponent<EventJournal>();
    animator->SetInteger("AttackType", 2);
    animator->SetTrigger("Attack");
    Steps(1);
    const int64_t start = frame();
    // Headbutt's event at 0.5 s comes after 25 frames.
    Steps(25);
    EXPECT_EQ(journal,
              (Journal{Entry(start + 25, "StartSkillEffect"), Entry(start + 25, "StartSkillEffect")}));

    // An event with no receiver is reported once.
    LogCapture log;
    // With both journals gone, Bystander and the journal on the other object remain, and neither
    // counts as a receiver. The fixture's receiver pointer must not be used after this.
    engine.DestroyImmediate(dino->GetComponent<LateJournal>());
    engine.DestroyImmediate(receiver);
    animator->Rebind();
    animator->SetInteger("AttackType", 2);
    animator->SetTrigger("Attack");
    // One frame to enter, 50 for the clip and 5 for the blend back make 56, so the animator is in
    // Idle again and can take a second attack. AttackType keeps its 2, as only triggers are used
    // up.
    Steps(60);
    animator->SetTrigger("Attack");
    Steps(60);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "\"StartSkillEffect\" of state \"Headbutt\" has no receiver"));
}

// A receiver that rebinds the animator or destroys its object inside the event.
class Rebinder : public engine::Component {
public:
    void EndAnim() { ++ends; }
    // Called while the animator is still handing out the events of the current frame, so either
    // branch changes that animator in the middle of its own update.
    void StartSkillEffect() {
        ++calls;
        if (destroy)
            engine()->Destroy(gameObject());
        else
            gameObject()->GetComponent<Animator>()->Rebind();
    }
    bool destroy = false;
    int calls = 0;
    // Stays 0 if the rebind really cancels the rest of the frame's events.
    int ends = 0;
};
// The name given here is what a controller's "function" text is matched against.
VQ_REGISTER_ANIMATION_EVENT(Rebinder, StartSkillEffect)
VQ_REGISTER_ANIMATION_EVENT(Rebinder, EndAnim)

TEST_F(AnimatorFixture, ReceiversMayRebindOrDestroyDuringTheEvent) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "rebind");
        // A separate object, so that rebinding or destroying it leaves the fixture's own animator
        // alone.
        GameObject* other = engine.CreateGameObject("Other");
        auto* rebinder = other->AddComponent<Rebinder>();
        rebinder->destroy = destroy;
        auto* otherAnimator = other->AddComponent<Animator>();
        otherAnimator->SetController(controller);
        otherAnimator->SetTrigger("Attack");
        engine.Step(kDt);
        // One frame passes both bite events: after a rebind inside the first, the second never comes.
        otherAnimator->speed = 4.0f;
        // Lets the test ask whether the component still exists; after a destroy the raw pointer
        // may not be touched.
        Ref<Rebinder> alive(rebinder);
        // 0.3 s at speed 4 is 1.2 s of clip, beyond both 0.6 s and 1.1 s.
        engine.Step(0.3f);
        // A further long frame shows that the rebound animator stays in Idle, its trigger cleared,
        // and fires nothing more.
        engine.Step(0.3f);
        if (destroy) {
            EXPECT_TRUE(alive.IsEmpty());
        } else {
            EXPECT_EQ(rebinder->calls, 1);
            EXPECT_EQ(rebinder->ends, 0);
            EXPECT_EQ(otherAnimator->GetCurrentAnimatorStateInfo().state->name, "Idle");
            engine.Destroy(other);
        }
        Steps(2);
    }
}

TEST_F(AnimatorFixture, AuthoredAnimatorsPlayTheirControllerAndClonesStartAfresh) {
    Write("Templates/Raptor.json", R"({"name": "Raptor", "components": [
        {"type": "Animator", "fields": {"controller": "Animators/Dino", "speed": 2}},
        {"type": "EventJournal"}]})");
    auto raptor = store().Load<TemplateAsset>("Templates/Raptor");
    ASSERT_NE(raptor, nullptr);
    // Instantiating the template's root gives an independent object whose animator refers to the
    // same controller asset.
    GameObject* first = engine.Instantiate(raptor->root());
    auto* a = first->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller(), controller) << "the shared asset";
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    a->SetTrigger("Jump");
    // The first step enters Jump; the other four each add 0.02 * 2 s of clip, which makes 0.16 s.
    Steps(5);
    // A state may name a clip different from itself: Jump plays "Leap".
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().state->clip, "Leap");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().clipTime, 0.16f, 1e-4f);

    // Cloned in the middle of Jump. The speed is copied, but the state is not.
    GameObject* second = engine.Instantiate(*first);
    auto* b = second->GetComponent<Animator>();
    EXPECT_TRUE(b->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(b->speed, 2.0f);
    // The fixture's dino and the two instances; the template's root does not count.
    EXPECT_EQ(engine.GetSystem<AnimatorSystem>().count(), 3u);
    second->SetActive(false);
    EXPECT_EQ(engine.GetSystem<AnimatorSystem>().count(), 2u) << "inactive animators do not update";
}

// --- refusals at load

TEST_F(AnimatorFixture, BrokenControllersAreRefusedNamingFileAndField) {
    // These two fragments are valid by themselves, so each case below goes wrong in just the one
    // place it names.
    const std::string states =
        R"("states": [{"name": "Idle", "length": 1, "events": [{"time": 0.5, "function": "Go"}]},
                                             {"name": "Run", "length": 1}])";
    const std::string param =
        R"("parameters": [{"name": "Speed", "type": "Float"}, {"name": "Go", "type": "Trigger"}])";
    // The field is a path into the JSON with array positions from 0, so
    // "transitions[0].conditions[1].parameter" is the second condition of the first transition. A
    // condition without a mode suits triggers and bools, which is why the float "Speed" is refused
    // at its mode.
    const struct {
        std::string fields;
        std::string field;
        std::string reason;
    } cases[] = {
        {param + "," + states + R"(, "transitions": [{"from": "Idle", "to": "Rn", "exitTime": 1}])",
         "transitions[0].to", "unknown state \"Rn\""},
        {param + "," + states + R"(, "transitions": [{"from": "Walk", "to": "Run", "exitTime": 1}])",
         "transitions[0].from", "unknown state \"Walk\""},
        {param + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go"}, {"parameter": "Jmp"}]}])",
         "transitions[0].conditions[1].parameter", "unknown parameter \"Jmp\""},
        {param + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed"}]}])",
         "transitions[0].conditions[0].mode", "does not fit"},
        {param + "," + states + R"(, "transitions": [{"from": "Idle", "to": "Run"}])",
         "transitions[0].conditions", "needs conditions or an exit time"},
        {param + "," + states + R"(, "defaultState": "Sleep")", "defaultState", "unknown state \"Sleep\""},
        {param + R"(, "states": [{"name": "Idle"}, {"name": "Idle"}])", "states[1].name", "declared twice"},
        {param + R"(, "states": [{"name": "Idle", "length": 0}])", "states[0].length", "above 0"},
        {param + R"(, "states": [{"name": "Idle", "length": 1, "events": [{"time": 2, "function": "Go"}]}])",
         "states[0].events[0].time", "within the clip"},
        {param + R"(, "states": [])", "states", "at least one state"},
        {R"("parameters": [{"name": "N", "type": "Integer"}], )" + states, "parameters[0].type", ""},
        {R"("parameters": [{"name": "N", "type": "Int", "default": 1.5}], )" + states,
         "parameters[0].default", "integer"},
        {R"("parameters": [{"name": "N", "type": "Bool"}, {"name": "N", "type": "Int"}], )" + states,
         "parameters[1].name", "declared twice"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Every case gets a path of its own, so no load can be answered by an earlier one. Bad0,
        // with the unknown state "Rn", is used again after the loop.
        const std::string path = "Animators/Bad" + std::to_string(n++);
        Write(path + ".json", R"({"type": "AnimatorController", "fields": {)" + c.fields + "}}");
        LogCapture log;
        EXPECT_EQ(store().Load<AnimatorController>(path), nullptr);
        // One mistake must give one error. This is an assertion because the next line takes the
        // first entry, which has to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& message = log.entries().front().message;
        EXPECT_NE(message.find(path + ".json"), std::string::npos) << message;
        EXPECT_NE(message.find("field " + c.field), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }

    // A template whose animator names a refused controller is refused too.
    Write(
        "Templates/Broken.json",
        R"({"name": "Broken", "components": [{"type": "Animator", "fields": {"controller": "Animators/Bad0"}}]})");
    LogCapture log;
    EXPECT_EQ(store().Load<TemplateAsset>("Templates/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Broken.json"));
}

}  // namespace

// There is no content file here, so the check that loading would make falls to the animator that
// is given the controller.
TEST(Animator, ControllerMadeInCodeIsCheckedOnceAndRefusedWithItsField) {
    Engine engine;
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Idle", "", 1.0f, true, 1.0f, {}}};
    controller->transitions = {{"Idle", "Gone", {}, 1.0f, 0.0f, true}};
    LogCapture log;
    auto* animator = engine.CreateGameObject("Made")->AddComponent<Animator>();
    animator->SetController(controller);
    // Repeated frames would multiply the error if the refused controller were checked again in
    // each of them.
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().state, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "field transitions[0].to: unknown state \"Gone\""));

    // The controller is shared and changed in place; setting it again has it checked afresh, and
    // Idle is entered without a step.
    controller->transitions[0].to = "Idle";
    animator->SetController(controller);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle")) << "fixed, it plays";
}
