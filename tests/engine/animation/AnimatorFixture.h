/*
 * Writes a JSON controller into the content root, loads it, and builds one object that carries
 * both an animator and a component receiving its events. Events fired while the engine steps land
 * in the receiver's methods, which append text lines to a vector the fixture owns. That vector is
 * reached through a static pointer, set in SetUp and cleared in TearDown. Tests drive the
 * animator, step whole frames, and compare the lines with ones built by Entry.
 */
#pragma once
// A content root holding the test controller, an animated object with a receiver that journals every
// animation event with the frame it came in, and helpers to step frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "tests/engine/resources/ContentFixture.h"

namespace engine::test {

// Journals the events it receives: "12 StartSkillEffect" (frame, then the receiver operation).
class EventJournal : public engine::Component {
public:
    // Shared by every EventJournal, whichever object it sits on, so entries from several receivers
    // end up in one list in the order they were called.
    static std::vector<std::string>* journal;
    int value = 0;

    void StartSkillEffect() { Write("StartSkillEffect"); }
    void EndAnim() { Write("EndAnim"); }
    // Taking the event lets the entry carry its parameter and state, as in "7 Step left in Run".
    void Step(const engine::AnimationEvent& event) {
        Write("Step " + event.def->stringParameter + " in " + event.state->name);
    }

protected:
    // Without a journal set the entry is dropped, so a receiver may be called outside a running
    // fixture.
    void Write(const std::string& what) const {
        if (journal) journal->push_back(std::to_string(engine()->time().frameCount()) + " " + what);
    }
};

// Idle loops; Attack with AttackType 0 bites, 2 headbutts; GetHit interrupts anything with a blend;
// IsRunning runs (leaving the run only halfway through a stride); Jump and Die play once.
inline const char* kController = R"({"type": "AnimatorController", "fields": {
  "parameters": [
    {"name": "Attack", "type": "Trigger"}, {"name": "AttackType", "type": "Int"},
    {"name": "GetHit", "type": "Trigger"}, {"name": "Jump", "type": "Trigger"}, {"name": "Die", "type": "Trigger"},
    {"name": "SpeedX", "type": "Float", "default": 0.25}, {"name": "IsRunning", "type": "Bool", "default": false}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Bite", "length": 1.2,
     "events": [{"time": 1.1, "function": "EndAnim"}, {"time": 0.6, "function": "StartSkillEffect"}]},
    {"name": "Headbutt", "length": 1, "events": [{"time": 0.5, "function": "StartSkillEffect"}]},
    {"name": "Hit", "length": 0.5},
    {"name": "Jump", "clip": "Leap", "length": 0.8},
    {"name": "Run", "length": 0.5, "loop": true, "speed": 2,
     "events": [{"time": 0.25, "function": "Step", "stringParameter": "left"}]},
    {"name": "Dead", "length": 1}],
  "transitions": [
    {"from": "AnyState", "to": "Dead", "conditions": [{"parameter": "Die"}], "canTransitionToSelf": false},
    {"from": "AnyState", "to": "Hit", "duration": 0.2, "conditions": [{"parameter": "GetHit"}]},
    {"from": "Idle", "to": "Bite", "conditions": [{"parameter": "Attack"}, {"parameter": "AttackType", "mode": "Equals", "threshold": 0}]},
    {"from": "Idle", "to": "Headbutt", "conditions": [{"parameter": "Attack"}, {"parameter": "AttackType", "mode": "Equals", "threshold": 2}]},
    {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
    {"from": "Idle", "to": "Run", "duration": 0.1, "conditions": [{"parameter": "IsRunning"}]},
    {"from": "Run", "to": "Idle", "exitTime": 0.5, "conditions": [{"parameter": "IsRunning", "mode": "IfNot"}]},
    {"from": "Bite", "to": "Idle", "exitTime": 1},
    {"from": "Headbutt", "to": "Idle", "exitTime": 1, "duration": 0.1},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Jump", "to": "Idle", "exitTime": 1}]}})";

class AnimatorFixture : public ContentFixture {
protected:
    // Fifty frames make one second: an event at 0.6 s of a clip played at speed 1 comes 30 frames
    // after the clip was entered.
    static constexpr float kDt = 0.02f;

    // The base class goes first because Write and store() work on its content root. If the
    // controller fails to load, the assertion leaves SetUp before dino exists, and GoogleTest then
    // skips the test body but still runs TearDown.
    void SetUp() override {
        ContentFixture::SetUp();
        EventJournal::journal = &journal;
        Write("Animators/Dino.json", kController);
        controller = store().Load<engine::AnimatorController>("Animators/Dino");
        ASSERT_NE(controller, nullptr);
        dino = engine.CreateGameObject("Dino");
        receiver = dino->AddComponent<EventJournal>();
        animator = dino->AddComponent<engine::Animator>();
        animator->SetController(controller);
    }
    // The vector is a member of this class and dies before the inherited engine does, so the
    // pointer is cleared first and a late event cannot write into it.
    void TearDown() override {
        EventJournal::journal = nullptr;
        ContentFixture::TearDown();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Step(kDt);
    }
    int64_t frame() const { return engine.time().frameCount(); }
    // During a blend this still names the state being left; the new one becomes current when the
    // blend is over. No state gives "".
    std::string State() const {
        auto info = animator->GetCurrentAnimatorStateInfo();
        return info.state ? info.state->name : "";
    }
    // Steps until the current state is `state` (at most `limit` frames); the frame it was entered.
    int64_t StepUntil(const std::string& state, int limit = 500) {
        for (int i = 0; i < limit && State() != state; ++i) engine.Step(kDt);
        return State() == state ? frame() : -1;
    }
    // Must build the same text as EventJournal::Write, or no expected journal would match.
    std::string Entry(int64_t at, const std::string& what) const { return std::to_string(at) + " " + what; }

    std::vector<std::string> journal;
    std::shared_ptr<engine::AnimatorController> controller;
    engine::GameObject* dino = nullptr;
    EventJournal* receiver = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace engine::test
