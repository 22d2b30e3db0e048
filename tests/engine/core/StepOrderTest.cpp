// The order of the per-frame steps (FixedUpdate, Update, LateUpdate) across components: the order
// they joined the scene, whatever steps their types override, and what a change made by one
// component's step does to the others' steps in the same frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;
using namespace engine::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {
constexpr float kDt = 0.02f;  // one fixed step a frame

// Notes the per-frame steps its type overrides; the base overrides none.
struct Noter : Component {
    Journal* journal = nullptr;
    std::string label;
    void Note(const char* step) { journal->push_back(label + ":" + step); }
};
struct UpdateNoter : Noter {
protected:
    void Update() override { Note("Update"); }
};
struct LateNoter : Noter {
private:
    void LateUpdate() override { Note("LateUpdate"); }
};
struct FixedNoter : Noter {
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
};
struct InheritedUpdateNoter : UpdateNoter {};
struct UpdateAndLateNoter : UpdateNoter {
protected:
    void LateUpdate() override {
        Noter::LateUpdate();  // the base's own, as some game components call it
        Note("LateUpdate");
    }
};

template <class T>
T* AddNoter(GameObject& g, Journal& journal, std::string label) {
    T* n = g.AddComponent<T>();
    n->journal = &journal;
    n->label = std::move(label);
    return n;
}
}  // namespace

TEST(StepOrder, EachStepRunsInTheOrderComponentsJoinedTheScene) {
    Journal journal;
    Engine engine;
    GameObject* first = engine.CreateGameObject("first");
    AddNoter<LateNoter>(*first, journal, "late");
    AddNoter<Noter>(*engine.CreateGameObject("idle"), journal, "idle");
    AddNoter<UpdateNoter>(*engine.CreateGameObject("second"), journal, "update");
    // Joins after the second object although it sits on the first.
    AddNoter<UpdateAndLateNoter>(*first, journal, "both");
    AddNoter<FixedNoter>(*engine.CreateGameObject("fixed"), journal, "fixed");
    AddNoter<InheritedUpdateNoter>(*engine.CreateGameObject("inherited"), journal, "inherited");
    // A clone's components join when it is made, with the steps of their type.
    auto tpl = engine.CreateTemplate("tpl");
    AddNoter<UpdateAndLateNoter>(*tpl, journal, "clone");
    engine.Instantiate(*tpl);

    engine.Step(kDt);
    EXPECT_THAT(journal,
                ElementsAre("fixed:FixedUpdate", "update:Update", "both:Update", "inherited:Update",
                            "clone:Update", "late:LateUpdate", "both:LateUpdate", "clone:LateUpdate"));
}

namespace {
// A change one component makes to another from inside its own Update, in a frame after both started.
struct MidStepCase {
    const char* what;
    bool actorIsFirst;  // the actor joined the scene before the target
    bool targetStartsDisabled;
    std::function<void(Engine&, Recorder& target)> change;
    std::vector<std::string> frame;
};
}  // namespace

// A target later in the order sees the change in this frame's walk; one earlier has had its turn.
TEST(StepOrder, ChangesMadeDuringAnUpdateReachLaterComponentsInTheSameFrame) {
    const auto enable = [](Engine&, Recorder& t) { t.SetEnabled(true); };
    const auto disable = [](Engine&, Recorder& t) { t.SetEnabled(false); };
    const MidStepCase cases[] = {
        {"enable a later one",
         true,
         true,
         enable,
         {"actor:FixedUpdate", "actor:Update", "target:OnEnable", "target:Update", "actor:LateUpdate",
          "target:LateUpdate"}},
        {"enable an earlier one",
         false,
         true,
         enable,
         {"actor:FixedUpdate", "actor:Update", "target:OnEnable", "target:LateUpdate", "actor:LateUpdate"}},
        {"disable a later one",
         true,
         false,
         disable,
         {"actor:FixedUpdate", "target:FixedUpdate", "actor:Update", "target:OnDisable", "actor:LateUpdate"}},
        {"disable an earlier one",
         false,
         false,
         disable,
         {"target:FixedUpdate", "actor:FixedUpdate", "target:Update", "actor:Update", "target:OnDisable",
          "actor:LateUpdate"}},
        {"disable and enable again a later one",
         true,
         false,
         [](Engine&, Recorder& t) {
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         {"actor:FixedUpdate", "target:FixedUpdate", "actor:Update", "target:OnDisable", "target:OnEnable",
          "target:Update", "actor:LateUpdate", "target:LateUpdate"}},
        {"deactivate a later one's object",
         true,
         false,
         [](Engine&, Recorder& t) { t.gameObject()->SetActive(false); },
         {"actor:FixedUpdate", "target:FixedUpdate", "actor:Update", "target:OnDisable", "actor:LateUpdate"}},
        {"destroy a later one at the end of the frame",
         true,
         false,
         [](Engine& e, Recorder& t) { e.Destroy(t.gameObject()); },
         {"actor:FixedUpdate", "target:FixedUpdate", "actor:Update", "target:Update", "actor:LateUpdate",
          "target:LateUpdate", "target:OnDisable", "target:OnDestroy"}},
        {"destroy a later one at once",
         true,
         false,
         [](Engine& e, Recorder& t) { e.DestroyImmediate(t.gameObject()); },
         {"actor:FixedUpdate", "target:FixedUpdate", "actor:Update", "target:OnDisable", "target:OnDestroy",
          "actor:LateUpdate"}},
        {"destroy an earlier one at once",
         false,
         false,
         [](Engine& e, Recorder& t) { e.DestroyImmediate(t.gameObject()); },
         {"target:FixedUpdate", "actor:FixedUpdate", "target:Update", "actor:Update", "target:OnDisable",
          "target:OnDestroy", "actor:LateUpdate"}},
    };
    for (const MidStepCase& c : cases) {
        Journal journal;
        Engine engine;
        auto make = [&](const char* label) {
            return engine.CreateGameObject(label)->AddComponent<Recorder>(&journal, label);
        };
        Recorder* actor = nullptr;
        Recorder* target = nullptr;
        if (c.actorIsFirst) {
            actor = make("actor");
            target = make("target");
        } else {
            target = make("target");
            actor = make("actor");
        }
        engine.Step(kDt);
        if (c.targetStartsDisabled) target->SetEnabled(false);
        journal.clear();
        bool changed = false;
        actor->onUpdate = [&](Recorder&) {
            if (changed) return;
            changed = true;
            c.change(engine, *target);
        };
        engine.Step(kDt);
        EXPECT_THAT(journal, ElementsAreArray(c.frame)) << c.what;
    }
}

// Components whose steps are skipped while disabled keep their place when enabled again, also
// after others joined and left in between.
TEST(StepOrder, AComponentEnabledAgainKeepsItsPlace) {
    Journal journal;
    Engine engine;
    Recorder* a = engine.CreateGameObject("a")->AddComponent<Recorder>(&journal, "a");
    engine.CreateGameObject("b")->AddComponent<Recorder>(&journal, "b");
    Recorder* gone = engine.CreateGameObject("gone")->AddComponent<Recorder>(&journal, "gone");
    engine.Step(kDt);
    a->gameObject()->SetActive(false);
    engine.Destroy(gone->gameObject());
    engine.Step(kDt);
    engine.CreateGameObject("c")->AddComponent<Recorder>(&journal, "c");
    a->gameObject()->SetActive(true);
    engine.Step(kDt);
    journal.clear();
    engine.Step(kDt);
    EXPECT_THAT(journal, ElementsAre("a:FixedUpdate", "b:FixedUpdate", "c:FixedUpdate", "a:Update",
                                     "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"));
}
