/*
 * Steps an Engine frame by frame and compares what components and systems noted in a Journal, in
 * call order, with the exact sequence expected. Recorder components cover creation, activation,
 * pausing, scene loading and destruction; small EngineSystem types cover the engine's own phases
 * and their ordering. Between them sit tests of the clock, which count fixed steps against game
 * time. A journal is declared before the engine that writes to it, because locals are destroyed in
 * reverse order and shutdown may still record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;
using namespace engine::test;
using ::testing::ElementsAre;

namespace {
// One frame of this length holds exactly one fixed step at time scale 1, so the expected journals
// show a single FixedUpdate per frame.
constexpr float kDt = 0.02f;

struct LifecycleTest : ::testing::Test {
    Journal journal;  // outlives the engine, whose shutdown still records
    Engine engine;
    Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
        GameObject* g = engine.CreateGameObject(label, parent);
        return g->AddComponent<Recorder>(&journal, label);
    }
};
}  // namespace

TEST_F(LifecycleTest, FullLifeInFrameOrder) {
    Recorder* r = Make("a");
    engine.Step(kDt);
    // The request comes between two frames, so the object still runs the whole second frame,
    // FixedUpdate to LateUpdate, before OnDisable and OnDestroy.
    engine.Destroy(r->gameObject());
    engine.Step(kDt);
    EXPECT_THAT(StepsOf(journal, "a"),
                ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate",
                            "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadEmpty) {
    Recorder* r = Make("a");
    Ref<Recorder> ref(r);
    Ref<GameObject> obj(r->gameObject());
    Ref<Transform> tr(r->transform());
    engine.Step(kDt);
    r->onUpdate = [&](Recorder& self) {
        self.engine()->Destroy(self.gameObject());
        // Still there for the rest of the frame.
        EXPECT_TRUE(ref);
    };
    engine.Step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(tr);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine.Find("a"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInsideItsOwnCallbacks) {
    Recorder* r = Make("a");
    // Destroying from Start does not cut the frame short: its FixedUpdate, Update and LateUpdate
    // still run. The request made in OnDestroy comes while the object is already going and must
    // not bring a second OnDisable or OnDestroy.
    r->onStart = [](Recorder& self) { self.engine()->Destroy(self.gameObject()); };
    r->onDestroy = [](Recorder& self) { self.engine()->Destroy(self.gameObject()); };
    engine.Step(kDt);
    EXPECT_THAT(StepsOf(journal, "a"), ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                                   "LateUpdate", "OnDisable", "OnDestroy"));
    engine.Step(kDt);  // the second request finds nothing left
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Recorder* r = Make("a");
    Ref<Recorder> ref(r);
    engine.Destroy(r->gameObject(), 0.1f);
    // Four frames of 0.02 bring game time to 0.08, short of the 0.1 delay; the fifth reaches it,
    // and the object goes in that frame.
    for (int i = 0; i < 4; ++i) engine.Step(kDt);
    EXPECT_TRUE(ref);
    engine.Step(kDt);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeOnlyWhenActivated) {
    GameObject* g = engine.CreateGameObject("a");
    g->SetActive(false);
    g->AddComponent<Recorder>(&journal, "a");
    engine.Step(kDt);
    EXPECT_TRUE(journal.empty());
    g->SetActive(true);
    // Both steps run inside SetActive itself, with no Step in between; Start is left for the next
    // frame.
    EXPECT_THAT(StepsOf(journal, "a"), ElementsAre("Awake", "OnEnable"));
    engine.Step(kDt);
    EXPECT_EQ(StepsOf(journal, "a")[2], "Start");
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingReenables) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->gameObject());
    engine.Step(kDt);
    journal.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    engine.Step(kDt);
    parent->gameObject()->SetActive(true);
    // The order is parent before child both ways. The frame stepped while inactive adds nothing,
    // and coming back gives OnEnable without a second Awake.
    EXPECT_THAT(journal, ElementsAre("p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentStillAwakensButStartsWhenEnabled) {
    GameObject* g = engine.CreateGameObject("a");
    // Inside the batch the creation steps are held back, so SetEnabled(false) lands before
    // OnEnable would run. Awake still runs, because it needs an active object and not an enabled
    // component.
    engine.CreateInBatch([&] {
        auto* r = g->AddComponent<Recorder>(&journal, "a");
        r->SetEnabled(false);
    });
    engine.Step(kDt);
    EXPECT_THAT(StepsOf(journal, "a"), ElementsAre("Awake"));
    g->GetComponent<Recorder>()->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_THAT(StepsOf(journal, "a"),
                ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrame) {
    Recorder* a = Make("a");
    engine.Step(kDt);
    // Made once; the callback is not cleared from inside itself, which would destroy it mid-call.
    a->onUpdate = [this, made = false](Recorder&) mutable {
        if (made) return;
        made = true;
        Make("b");
    };
    // b is created during this frame's Update and gets its creation steps within the frame, but
    // neither Start nor the LateUpdate that follows.
    engine.Step(kDt);
    EXPECT_THAT(StepsOf(journal, "b"), ElementsAre("Awake", "OnEnable"));
    engine.Step(kDt);
    EXPECT_THAT(StepsOf(journal, "b"),
                ElementsAre("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

namespace {
struct Hub : Recorder {
    using Recorder::Recorder;
};
struct Late : Recorder {
    using Recorder::Recorder;
};
}  // namespace

TEST_F(LifecycleTest, SceneLoadRunsCreationStepsInExecutionOrderBeforeAnyStart) {
    // Lower numbers run first, and a type that was given none, here Recorder, falls between -100
    // and 100.
    engine.executionOrder().Set<Hub>(-100);
    engine.executionOrder().Set<Late>(100);
    engine.LoadScene([&](Engine& e) {
        // Made in the reverse of the expected order, so that creation order alone could not give
        // the result.
        e.CreateGameObject("late")->AddComponent<Late>(&journal, "late");
        e.CreateGameObject("plain")->AddComponent<Recorder>(&journal, "plain");
        e.CreateGameObject("hub")->AddComponent<Hub>(&journal, "hub");
        EXPECT_TRUE(journal.empty()) << "objects are all made before any creation step";
    });
    EXPECT_THAT(journal, ElementsAre("hub:Awake", "hub:OnEnable", "plain:Awake", "plain:OnEnable",
                                     "late:Awake", "late:OnEnable"));
}

TEST_F(LifecycleTest, SceneReloadDestroysSceneButKeepsPersistentRoots) {
    Recorder* kept = Make("kept");
    engine.DontDestroyOnLoad(kept->gameObject());
    Recorder* gone = Make("gone");
    Ref<Recorder> keptRef(kept), goneRef(gone);
    engine.Step(kDt);
    // The old scene is gone by the time LoadScene returns: no Step follows, yet goneRef already
    // reads empty.
    engine.LoadScene([&](Engine& e) { e.CreateGameObject("fresh"); });
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_NE(engine.Find("fresh"), nullptr);
}

TEST_F(LifecycleTest, QuitSendsQuitToAllThenDestroysEverything) {
    Make("a");
    Make("b");
    engine.Step(kDt);
    journal.clear();
    // All of it happens inside Quit, without another Step. Both objects get the quit notice before
    // either is torn down.
    engine.Quit();
    EXPECT_THAT(journal,
                ElementsAre("a:Quit", "b:Quit", "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"));
    EXPECT_TRUE(engine.hasQuit());
}

TEST_F(LifecycleTest, PauseIsAnnouncedAtEndOfFrame) {
    Make("a");
    engine.Step(kDt);
    journal.clear();
    // The frame that follows still runs its updates in full, and Pause is recorded after
    // LateUpdate. Resume arrives the same way one frame later.
    engine.SetPaused(true);
    engine.Step(kDt);
    engine.SetPaused(false);
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:Pause", "a:FixedUpdate",
                                     "a:Update", "a:LateUpdate", "a:Resume"));
}

TEST(FixedStep, StepsFollowGameTimeAndStopAtScaleZero) {
    // The count is the scaled frame time divided by the 0.02 step, rounded down: 0.05 gives 2 with
    // 0.01 left over, and 0.04 at scale 0.5 gives 1. Each case gets a new engine, so no remainder
    // carries over.
    struct Case {
        float dt, scale;
        int fixedSteps;
    } cases[] = {{0.02f, 1, 1}, {0.05f, 1, 2}, {0.01f, 1, 0}, {0.1f, 0, 0}, {0.04f, 0.5f, 1}, {0.2f, 1, 10}};
    for (const Case& c : cases) {
        Journal journal;
        Engine engine;
        engine.CreateGameObject("a")->AddComponent<Recorder>(&journal, "a");
        engine.time().SetTimeScale(c.scale);
        engine.Step(c.dt);
        int fixed = 0;
        for (const auto& e : journal) fixed += e == "a:FixedUpdate";
        EXPECT_EQ(fixed, c.fixedSteps) << c.dt << " at scale " << c.scale;
    }
}

namespace {
// Counts fixed steps and checks that each reads the fixed step as its frame time.
struct FixedCounter : Component {
    int steps = 0;
    bool sawOtherDelta = false;
    void FixedUpdate() override {
        ++steps;
        if (engine()->time().deltaTime() != Time::kFixedDeltaTime || !engine()->time().inFixedStep())
            sawOtherDelta = true;
    }
};
}  // namespace

// A step is taken in the frame that completes it, also when the frames' float times add up to a hair
// under it (three of a third of a step); inside it the frame time reads the step.
TEST(FixedStep, StepIsTakenInTheFrameThatCompletesIt) {
    // Leftover time adds up across frames: 100 frames of 0.01 make one second, so 50 steps. Two
    // frames of a third of a step give none; the third completes one.
    struct Case {
        float dt;
        int frames, steps;
    } cases[] = {{0.02f, 50, 50}, {0.01f, 100, 50},     {0.005f, 200, 50},
                 {0.04f, 25, 50}, {0.02f / 3.0f, 2, 0}, {0.02f / 3.0f, 3, 1}};
    for (const Case& c : cases) {
        Engine engine;
        auto* counter = engine.CreateGameObject("a")->AddComponent<FixedCounter>();
        engine.RunFrames(c.frames, c.dt);
        EXPECT_EQ(counter->steps, c.steps) << c.frames << " frames of " << c.dt;
        EXPECT_FALSE(counter->sawOtherDelta);
        EXPECT_FALSE(engine.time().inFixedStep());
        EXPECT_NEAR(engine.time().fixedTime(), engine.time().time(), Time::kFixedDeltaTime);
    }
}

TEST_F(LifecycleTest, TimeScaleChangeTakesEffectNextFrame) {
    engine.Step(0.1f);
    engine.time().SetTimeScale(0.5f);
    // The current frame keeps the delta it was stepped with. The next one reads 0.1 * 0.5 = 0.05,
    // so scaled time ends at 0.15 while unscaled time reaches 0.2.
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.1f);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(engine.time().time(), 0.15, 1e-6);
    EXPECT_NEAR(engine.time().unscaledTime(), 0.2, 1e-6);
}

namespace {
struct LateSystem : EngineSystem {
    int inputs = 0;
    void OnInput() override { ++inputs; }
};
struct Maker : EngineSystem {
    void OnInput() override { engine().GetSystem<LateSystem>(); }
};
}  // namespace

TEST(EngineSystems, SystemMadeInsideAHookJoinsSafely) {
    Engine engine;
    engine.GetSystem<Maker>();
    engine.Step(0.02f);
    engine.Step(0.02f);
    ASSERT_NE(engine.FindSystem<LateSystem>(), nullptr);
    // Two inputs in two frames: the new system already gets the input phase it was made in.
    EXPECT_EQ(engine.FindSystem<LateSystem>()->inputs, 2);
}

namespace {
// Notes its name in a shared journal on every input phase.
template <int Order>
struct OrderedSystem : EngineSystem {
    Journal* journal = nullptr;
    int order() const override { return Order; }
    void OnInput() override {
        if (journal) journal->push_back(std::to_string(Order));
    }
};
using EarlySystem = OrderedSystem<-10>;
using LateOrderSystem = OrderedSystem<10>;
// Systems are looked up by type, so two that share order 0 need two types; the one made first then
// runs first.
struct PlainSystem : OrderedSystem<0> {};
struct OtherPlainSystem : OrderedSystem<0> {
    void OnInput() override { journal->push_back("0 made second"); }
};
// Makes an early system from inside its own hook.
struct LateMaker : OrderedSystem<10> {
    void OnInput() override {
        OrderedSystem<10>::OnInput();
        engine().GetSystem<EarlySystem>().journal = journal;
    }
};
}  // namespace

TEST(EngineSystems, RunByTheirOrderThenInTheOrderTheyWereMade) {
    Journal journal;
    Engine engine;
    engine.GetSystem<LateOrderSystem>().journal = &journal;
    engine.GetSystem<PlainSystem>().journal = &journal;
    engine.GetSystem<OtherPlainSystem>().journal = &journal;
    engine.GetSystem<EarlySystem>().journal = &journal;
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("-10", "0", "0 made second", "10"));
}

TEST(EngineSystems, SystemMadeInsideAHookTakesItsPlaceFromTheNextPhase) {
    Journal journal;
    Engine engine;
    engine.GetSystem<LateMaker>().journal = &journal;
    engine.Step(kDt);
    engine.Step(kDt);
    // In frame one the early system did not exist when the phase began, so it is called after its
    // maker: 10, -10. From frame two it is placed by order: -10, 10.
    EXPECT_THAT(journal, ElementsAre("10", "-10", "-10", "10"));
}

namespace {
// Notes the hooks its type overrides: publicly, privately, or by inheriting them.
struct HookNoter : EngineSystem {
    Journal* journal = nullptr;
    std::string label;
    void Note(const char* hook) { journal->push_back(label + ":" + hook); }
};
struct InputAndRender : HookNoter {
    void OnInput() override { Note("input"); }

private:
    // Private here, yet still called: a virtual call through the base type does not look at the
    // override's access.
    void OnRender() override { Note("render"); }
};
struct FixedOnTopOfInputAndRender : InputAndRender {
    int order() const override { return 1; }
    void OnFixedStep() override { Note("fixed"); }

protected:
    void OnSceneUnload() override { Note("unload"); }
};
struct AfterRoutinesAndLateUpdate : HookNoter {
    int order() const override { return 2; }
    void OnAfterRoutines() override { Note("routines"); }
    void OnAfterLateUpdate() override { Note("late"); }
};
template <class S>
void MakeNoter(Engine& engine, Journal& journal, std::string label) {
    S& s = engine.GetSystem<S>();
    s.journal = &journal;
    s.label = std::move(label);
}
}  // namespace

TEST(EngineSystems, EachPhaseCallsEverySystemThatHooksIntoIt) {
    Journal journal;
    Engine engine;
    // Made as c, b, a, while their order values put a first and c last.
    MakeNoter<AfterRoutinesAndLateUpdate>(engine, journal, "c");
    MakeNoter<FixedOnTopOfInputAndRender>(engine, journal, "b");
    MakeNoter<InputAndRender>(engine, journal, "a");
    engine.Step(kDt);
    engine.LoadScene([](Engine&) {});
    EXPECT_THAT(journal, ElementsAre("a:input", "b:input", "b:fixed", "c:routines", "c:late", "a:render",
                                     "b:render", "b:unload"));
}
