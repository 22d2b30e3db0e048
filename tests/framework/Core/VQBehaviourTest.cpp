/*
 * Exercises VQBehaviour through small derived components: callbacks timed in game or real time,
 * the destroy hook, screen scales, the shared reference to the hub, the on-screen keyboard and the
 * debug log. The Engine holds the objects and Step moves time on, so callbacks and keyboard
 * results are checked after a step. VQMANAGER and the hub's instance are static, so the components
 * of a test see the same ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "framework/Core/CameraRig.h"
#include "framework/Core/VQBehaviour.h"
#include "framework/Resources/ResourceLoadLog.h"
#include "services/Hub/VQManager.h"

using namespace engine;
using namespace Velquin;

namespace {
constexpr float kDt = 0.02f;

struct Probe : VQBehaviour {
    int notQuitting = 0;
    Ref<GameUtils::VQManager> hubAtCreation;

protected:
    void Awake() override {
        // The base has to run first: hubAtCreation records what VQMANAGER holds once the base has
        // done its part.
        VQBehaviour::Awake();
        hubAtCreation = VQMANAGER;
    }
    void OnDestroyNotQuitting() override { ++notQuitting; }
};

struct VQBehaviourTest : ::testing::Test {
    Engine engine;
    // Stays below engine, which its initializer uses.
    Probe* probe = engine.CreateGameObject("probe")->AddComponent<Probe>();
};

class Keyboards : public OnScreenKeyboard::Backend {
public:
    std::shared_ptr<KeyboardSession> Open(const KeyboardRequest& request) override {
        // Shared with the caller, so the test can type into and finish the very session the
        // behaviour waits on. A further Open replaces last.
        last = std::make_shared<ScriptedKeyboardSession>(request.text);
        return last;
    }
    std::shared_ptr<ScriptedKeyboardSession> last;
};
}  // namespace

TEST_F(VQBehaviourTest, CallbacksWaitForResumptionAndGameTimeFreezesAtScaleZero) {
    int once = 0, game = 0, real = 0;
    probe->InvokeCallback(
        0.0f, [&] { ++once; }, false);
    // Even a delay of 0 does not call back from within InvokeCallback; the first Step does.
    EXPECT_EQ(once, 0);
    probe->InvokeCallbackRepeating(
        0.0f, 2.0f, [&] { ++game; }, false);
    probe->InvokeCallbackRepeating(
        0.0f, 0.1f, [&] { ++real; }, true);
    engine.Step(kDt);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
    engine.time().SetTimeScale(0.0f);
    for (int i = 0; i < 150; ++i) engine.Step(kDt);  // 3 s of real time, no game time
    EXPECT_EQ(game, 1);
    // One call at the start plus 3 s / 0.1 s = 30 more. The flag true at its registration picks
    // real time, which runs on at scale zero.
    EXPECT_EQ(real, 31);
    probe->Hide();
    EXPECT_FALSE(probe->gameObject()->activeSelf());
    probe->Display();
    engine.time().SetTimeScale(1.0f);
    for (int i = 0; i < 150; ++i) engine.Step(kDt);
    // These 3 s of game time would have brought a second call after 2 s, had the routine survived
    // Hide.
    EXPECT_EQ(game, 1) << "hiding the object ended its routines";
}

TEST(VQBehaviourQuit, ComponentDestroyedWhileQuittingGetsNoHook) {
    int calls = 0;
    struct Counter : VQBehaviour {
        // Points outside the component, so the count can still be read after the component is
        // destroyed.
        int* calls = nullptr;
        void OnDestroyNotQuitting() override { ++*calls; }
    };
    {
        Engine engine;
        engine.CreateGameObject("a")->AddComponent<Counter>()->calls = &calls;
        Counter* b = engine.CreateGameObject("b")->AddComponent<Counter>();
        b->calls = &calls;
        engine.Step(kDt);
        engine.Destroy(b->gameObject());
        // Lets the destruction of b happen before the count is read; a is left alive to meet Quit.
        engine.Step(kDt);
        EXPECT_EQ(calls, 1) << "destroyed during play";
        engine.Quit();
        EXPECT_EQ(calls, 1) << "destroyed at quit";
    }
}

TEST_F(VQBehaviourTest, ScreenScaleAgainstPortraitReference) {
    engine.screen().width = 1080;
    engine.screen().height = 2688 / 2;
    EXPECT_NEAR(probe->ScreenScaleW(), 1080.0f / 1248.0f, 1e-6);
    EXPECT_NEAR(probe->ScreenScaleW(), 0.865f, 1e-3);
    // 1344 / 2688 = 0.5, while the width gives 0.865 on the same screen: the two scales are
    // independent.
    EXPECT_FLOAT_EQ(probe->ScreenScaleH(), 0.5f);
}

TEST(VQBehaviourRegistry, HubIsCopiedAtCreationAndRetriedWhileMissing) {
    Engine engine;
    Probe* early = engine.CreateGameObject("early")->AddComponent<Probe>();
    EXPECT_FALSE(early->hubAtCreation) << "no hub yet";
    auto* hub = engine.CreateGameObject("hub")->AddComponent<GameUtils::VQManager>();
    EXPECT_EQ(GameUtils::VQManager::instance.get(), hub);
    Probe* late = engine.CreateGameObject("late")->AddComponent<Probe>();
    EXPECT_EQ(late->hubAtCreation.get(), hub);
    EXPECT_EQ(late->vqManager(), hub);
    // A second hub vanishes at once with its subtree; the first stays in charge.
    GameObject* second = engine.CreateGameObject("hub2");
    // Taken before the hub is added, because AddComponent destroys the object here and second then
    // dangles; the Ref reads as empty instead.
    Ref<GameObject> secondRef(second);
    second->AddComponent<GameUtils::VQManager>();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameUtils::VQManager::instance.get(), hub);
}

TEST(VQBehaviourRegistry, AnEntryIsSeenThroughTheInterfacesItsObjectImplementsWhileItLives) {
    Engine engine;
    auto* hub = engine.CreateGameObject("hub")->AddComponent<GameUtils::VQManager>();
    // Creating a behaviour after the hub fills VQMANAGER, which the next check relies on.
    engine.CreateGameObject("probe")->AddComponent<Probe>();
    ASSERT_EQ(VQBehaviour::VQMANAGER.get(), hub);
    // Compared through a static_cast, since the address of a base can differ from that of the
    // whole object.
    EXPECT_EQ(VQBehaviour::EntryAs<ResourceLoadLog>(VQBehaviour::VQMANAGER),
              static_cast<ResourceLoadLog*>(hub));
    EXPECT_EQ(VQBehaviour::EntryAs<CameraRig>(VQBehaviour::VQMANAGER), nullptr) << "the hub is no camera rig";
    engine.DestroyImmediate(hub->gameObject());
    EXPECT_EQ(VQBehaviour::EntryAs<ResourceLoadLog>(VQBehaviour::VQMANAGER), nullptr) << "destroyed";
    EXPECT_EQ(VQBehaviour::EntryAs<ResourceLoadLog>(Ref<GameUtils::VQManager>()), nullptr) << "empty";
}

TEST_F(VQBehaviourTest, KeyboardCallsBackOnlyWhenDone) {
    auto keyboards = std::make_shared<Keyboards>();
    std::vector<std::string> got;
    // No platform keyboard: nothing starts, nothing is called.
    probe->OpenKeyboard([&](std::string t) { got.push_back(t); }, "x", KeyboardType::Default, false, false,
                        false, false, "", 0);
    engine.Step(kDt);
    EXPECT_TRUE(got.empty());

    engine.GetSystem<OnScreenKeyboard>().SetBackend(keyboards);
    struct Case {
        KeyboardStatus end;
        bool called;
    } cases[] = {
        {KeyboardStatus::Done, true}, {KeyboardStatus::Canceled, false}, {KeyboardStatus::LostFocus, false}};
    for (const Case& c : cases) {
        got.clear();
        probe->OpenKeyboard([&](std::string t) { got.push_back(t); }, "name", KeyboardType::Default, false,
                            false, false, false, "", 12);
        ASSERT_TRUE(keyboards->last);
        // Steps once with the session open and no text typed, so that the wait is under way before
        // the typing starts.
        engine.Step(kDt);
        keyboards->last->Type("Rex");
        engine.Step(kDt);
        EXPECT_TRUE(got.empty()) << "still typing";
        keyboards->last->Finish(c.end);
        engine.Step(kDt);
        // Typing replaces the initial text, so Done hands over Rex and not nameRex; the other two
        // endings leave the list empty.
        EXPECT_EQ(got, c.called ? std::vector<std::string>{"Rex"} : std::vector<std::string>{});
    }
}

TEST(VQBehaviourLog, DebugLogSpeaksInTestBuildsWithContext) {
    Engine engine;
    GameObject* g = engine.CreateGameObject("ctx");
    // Has to exist before the first log call, as it is what the checks below search.
    LogCapture log;
    VQBehaviour::DebugLog(42);
    VQBehaviour::DebugLogWarning("careful", g);
    VQBehaviour::DebugLogError(std::string("bad"));
    ASSERT_TRUE(VQBehaviour::IsTestBuild());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "42"));
    // The name of the object passed as context follows the message in brackets.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "careful (ctx)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad"));
}
