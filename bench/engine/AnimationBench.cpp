/*
 * Times engine frames in which 100 fighters share one animator controller built in code. Setup
 * stays outside the timed loop; each timed iteration feeds all the animators their parameters,
 * then steps the engine once. The states' events name methods of the component that sits beside
 * each animator, and their registration below uses the same names.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// A fighter's controller: idle and walk loops by a damped speed, an attack on a trigger with two
// events, and a hit from any state.
std::shared_ptr<AnimatorController> FighterController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"SpeedX", AnimatorParameterType::Float, {}},
                     {"Attack", AnimatorParameterType::Trigger, {}},
                     {"AttackType", AnimatorParameterType::Int, {}},
                     {"GetHit", AnimatorParameterType::Trigger, {}}};
    c->states = {
        {"Idle", "", 1.0f, true, 1.0f, {}},
        {"Walk", "", 0.8f, true, 1.0f, {{0.2f, "Footstep", 0, 0, ""}, {0.6f, "Footstep", 0, 0, ""}}},
        {"Bite", "", 1.2f, false, 1.0f, {{0.6f, "StartSkillEffect", 0, 0, ""}, {1.1f, "EndAnim", 0, 0, ""}}},
        {"Hit", "", 0.5f, false, 1.0f, {}}};
    using Mode = AnimatorConditionMode;
    // Both speed tests are strict and share the 0.1 threshold, so at exactly 0.1 neither fires and
    // the current loop goes on. Bite and Hit return to Idle without a condition.
    c->transitions = {
        {"AnyState", "Hit", {{"GetHit", Mode::If, 0}}, -1.0f, 0.1f, true},
        {"Idle", "Walk", {{"SpeedX", Mode::Greater, 0.1f}}, -1.0f, 0.2f, true},
        {"Walk", "Idle", {{"SpeedX", Mode::Less, 0.1f}}, -1.0f, 0.2f, true},
        {"Idle", "Bite", {{"Attack", Mode::If, 0}, {"AttackType", Mode::Equals, 0}}, -1.0f, 0.0f, true},
        {"Walk", "Bite", {{"Attack", Mode::If, 0}, {"AttackType", Mode::Equals, 0}}, -1.0f, 0.0f, true},
        {"Bite", "Idle", {}, 1.0f, 0.1f, true},
        {"Hit", "Idle", {}, 1.0f, 0.1f, true}};
    // Linked last, once parameters, states and transitions are all filled in.
    c->Link();
    return c;
}

struct Fighter : Component {
    int effects = 0;
    int steps = 0;
    void StartSkillEffect() { ++effects; }
    void EndAnim() { ++effects; }
    void Footstep() { ++steps; }
};
VQ_REGISTER_ANIMATION_EVENT(Fighter, StartSkillEffect)
VQ_REGISTER_ANIMATION_EVENT(Fighter, EndAnim)
VQ_REGISTER_ANIMATION_EVENT(Fighter, Footstep)

// One frame with 100 animated fighters: each feeds a damped speed every frame and attacks or is hit
// now and then, so blends, transitions and events all happen.
void BM_FrameWith100Animators(benchmark::State& state) {
    Engine engine;
    auto controller = FighterController();
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        GameObject* g = engine.CreateGameObject("fighter");
        g->AddComponent<Fighter>();
        auto* a = g->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i];
            // The index shifts each fighter's phase so they don't switch together: sums 0 to 49
            // walk, 50 to 99 stand. In frame 1, fighter 48 (sum 49) still walks while fighter 49
            // (sum 50) stops.
            const bool moving = ((frame + static_cast<int>(i)) / 50) % 2 == 0;
            a->SetFloat("SpeedX", moving ? 1.0f : 0.0f, 0.1f, 0.02f);
            // The 100 consecutive sums in a frame always include a multiple of 90, so at least one
            // fighter is triggered; in frame 1 it is fighter 89.
            if ((frame + static_cast<int>(i)) % 90 == 0) a->SetTrigger("Attack");
            if ((frame + static_cast<int>(i)) % 170 == 0) a->SetTrigger("GetHit");
        }
        // Same 0.02 as the damping's time step above; keep the two equal.
        engine.Step(0.02f);
    }
}
BENCHMARK(BM_FrameWith100Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
