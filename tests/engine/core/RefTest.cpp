/*
 * Checks three things built on the object tree: Refs that read empty once their target is
 * destroyed, copies of a tree whose inner references point into the copy, and transforms that
 * follow their parents. The tests build a small tree by hand, change or copy it and read the
 * result back. Linker is the probe for copying, since its Ref fields can point inside or outside
 * the copied tree. A destroyed object goes only at the end of a frame, so those tests call Step
 * before looking.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;
using namespace engine::test;

namespace {
// A component whose fields point at other parts of its own tree and outside it.
struct Linker : Component {
    Ref<GameObject> child;
    Ref<Linker> sibling;
    Ref<GameObject> outside;
    // Refs held in a container have to be retargeted as well as those that are plain fields.
    std::vector<Ref<Transform>> transforms;
    int value = 0;
};
}  // namespace

TEST(Ref, ReadsEmptyForChildrenAndComponentsOfDestroyedObject) {
    Engine engine;
    GameObject* root = engine.CreateGameObject("root");
    GameObject* child = engine.CreateGameObject("child", root);
    Ref<GameObject> childRef(child);
    Ref<Linker> compRef(child->AddComponent<Linker>());
    Ref<Component> asBase = compRef;
    engine.Destroy(root);
    // Destroy only files the request; root and what hangs below it stay until the Step ends the
    // frame.
    EXPECT_TRUE(childRef && compRef && asBase);
    engine.Step(0.02f);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(asBase);
}

TEST(Ref, DestroyingOnlyAComponentKeepsTheObject) {
    Engine engine;
    GameObject* g = engine.CreateGameObject("g");
    Ref<Linker> comp(g->AddComponent<Linker>());
    engine.Destroy(comp.get());
    engine.Step(0.02f);
    EXPECT_FALSE(comp);
    EXPECT_EQ(g->GetComponent<Linker>(), nullptr);
    EXPECT_NE(engine.Find("g"), nullptr);
}

TEST(Clone, CopiesTreeFieldValuesAndRetargetsInnerReferences) {
    Engine engine;
    GameObject* outside = engine.CreateGameObject("outside");
    // The returned pointer owns the template, which stays out of the scene. An object created with
    // it as parent becomes part of the template too.
    auto tpl = engine.CreateTemplate("tpl");
    tpl->transform()->SetLocalPosition({1, 2, 3});
    GameObject* tplChild = engine.CreateGameObject("child", tpl.get());
    tplChild->SetActive(false);
    Linker* a = tpl->AddComponent<Linker>();
    Linker* b = tplChild->AddComponent<Linker>();
    a->value = 7;
    // Four kinds of target: a child object, a component on it, an object outside the tree, and
    // transforms in a list. Below, b points back up at a, so references run both ways between
    // parent and child.
    a->child = tplChild;
    a->sibling = b;
    a->outside = outside;
    a->transforms = {tpl->transform(), tplChild->transform()};
    b->sibling = a;

    GameObject* clone = engine.Instantiate(*tpl);
    ASSERT_NE(clone, nullptr);
    auto* ca = clone->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    ASSERT_EQ(clone->transform()->childCount(), 1);
    GameObject* cloneChild = clone->transform()->GetChild(0)->gameObject();
    auto* cb = cloneChild->GetComponent<Linker>();
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->value, 7);
    EXPECT_EQ(ca->child.get(), cloneChild);
    EXPECT_EQ(ca->sibling.get(), cb);
    EXPECT_EQ(cb->sibling.get(), ca);
    EXPECT_EQ(ca->outside.get(), outside) << "references outside the tree stay";
    EXPECT_EQ(ca->transforms[0].get(), clone->transform());
    EXPECT_EQ(ca->transforms[1].get(), cloneChild->transform());
    EXPECT_EQ(clone->name(), "tpl(Clone)");
    EXPECT_EQ(cloneChild->name(), "child");
    EXPECT_FALSE(cloneChild->activeSelf());
    EXPECT_EQ(clone->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(clone->isInScene());
    EXPECT_FALSE(tpl->isInScene());
    // The template itself is untouched.
    EXPECT_EQ(a->child.get(), tplChild);
    EXPECT_EQ(b->sibling.get(), a);
}

// Small trees and large ones find the clones' identities by different means; references forward
// (to objects not yet copied) and backward must land on the copies in both.
TEST(Clone, RetargetsReferencesForwardAndBackwardInSmallAndLargeTrees) {
    for (const int depth : {1, 4, 40}) {
        SCOPED_TRACE(depth);
        Engine engine;
        auto tpl = engine.CreateTemplate("tpl");
        // The tree is a single line, each object the only child of the one before, so an index in
        // the chain is also a depth in the tree.
        std::vector<GameObject*> chain{tpl.get()};
        for (int i = 1; i < depth; ++i)
            chain.push_back(engine.CreateGameObject("n" + std::to_string(i), chain.back()));
        std::vector<Linker*> links;
        for (GameObject* g : chain) links.push_back(g->AddComponent<Linker>());
        // Wraps an index round the chain: at depth 4, at(4) is 0, so the last object's sibling is
        // the first. At depth 1 the references point at the object itself.
        const auto at = [depth](int i) { return static_cast<size_t>(i % depth); };
        for (int i = 0; i < depth; ++i) {
            links[at(i)]->sibling = links[at(i + 1)];
            // Mirrored index: at depth 4 the targets of 0, 1, 2, 3 are 3, 2, 1, 0, so half point
            // ahead to objects further down and half point back up.
            links[at(i)]->child = chain[at(depth - 1 - i)];
            links[at(i)]->transforms = {chain[at(i)]->transform()};
        }
        // Walks the copy down its first children to rebuild the chain, then tests each link by
        // index. A failing ASSERT leaves only this lambda, so the next copy is still checked.
        const auto check = [&](GameObject& copy) {
            std::vector<GameObject*> copied{&copy};
            while (!copied.back()->children().empty()) copied.push_back(copied.back()->children()[0].get());
            ASSERT_EQ(copied.size(), chain.size());
            for (int i = 0; i < depth; ++i) {
                const Linker* l = copied[at(i)]->GetComponent<Linker>();
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->sibling.get(), copied[at(i + 1)]->GetComponent<Linker>()) << i;
                EXPECT_EQ(l->child.get(), copied[at(depth - 1 - i)]) << i;
                EXPECT_EQ(l->transforms[0].get(), copied[at(i)]->transform()) << i;
            }
        };
        GameObject* clone = engine.Instantiate(*tpl);
        ASSERT_NE(clone, nullptr);
        check(*clone);
        std::unique_ptr<GameObject> copy = engine.CloneTemplate(*tpl);
        check(*copy);
        // Cloning the clone retargets again, to the second generation.
        GameObject* second = engine.Instantiate(*clone);
        check(*second);
        EXPECT_EQ(links[0]->sibling.get(), links[at(1)]) << "the template is untouched";
    }
}

TEST(Clone, CloneGetsCreationStepsTemplateNever) {
    Journal journal;
    Engine engine;
    auto tpl = engine.CreateTemplate("tpl");
    tpl->AddComponent<Recorder>(&journal, "r");
    EXPECT_TRUE(journal.empty());
    GameObject* clone = engine.Instantiate(*tpl);
    // The clone records into the same journal under the same label, as both fields were copied
    // from the template's recorder. Awake and OnEnable have run by the time Instantiate returns.
    EXPECT_EQ(journal, (Journal{"r:Awake", "r:OnEnable"}));
    engine.Destroy(clone);
    engine.Step(0.02f);
    EXPECT_EQ(StepsOf(journal, "r").back(), "OnDestroy");
}

TEST(Transform, WorldAndLocalFollowParent) {
    Engine engine;
    GameObject* parent = engine.CreateGameObject("p");
    GameObject* child = engine.CreateGameObject("c", parent);
    parent->transform()->SetPosition({10, 0, 0});
    // Turning 90 degrees about Y takes +Z to +X. The child's local (0, 0, 1) is scaled to (0, 0,
    // 2), turned to (2, 0, 0) and moved to (12, 0, 0); InverseTransformPoint undoes these steps in
    // reverse.
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalPosition({0, 0, 1});
    EXPECT_EQ(child->transform()->position(), Vector3(12, 0, 0));
    EXPECT_EQ(child->transform()->forward(), Vector3(1, 0, 0));
    EXPECT_EQ(parent->transform()->InverseTransformPoint({12, 0, 0}), Vector3(0, 0, 1));
    // With true the world pose is kept, so the local one is rewritten: as a root the child now has
    // local position (12, 0, 0) and scale 2.
    child->transform()->SetParent(nullptr, true);
    EXPECT_EQ(child->transform()->position(), Vector3(12, 0, 0));
    EXPECT_EQ(child->transform()->lossyScale(), Vector3(2, 2, 2));
    // With false the local values are kept, so the same (12, 0, 0) is now read relative to the
    // parent and the child moves in the world.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_EQ(child->transform()->localPosition(), Vector3(12, 0, 0));
}

TEST(Transform, ReparentingUnderOwnDescendantIsRefused) {
    Engine engine;
    LogCapture log;
    GameObject* a = engine.CreateGameObject("a");
    GameObject* b = engine.CreateGameObject("b", a);
    // Accepting this would close a loop, a under b under a, and a walk up the parents would never
    // end. The call leaves both links as they were and logs an error.
    a->SetParent(b);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "own descendant"));
}

TEST(Lookup, ComponentsInChildrenRespectInactiveFlag) {
    Engine engine;
    GameObject* root = engine.CreateGameObject("root");
    GameObject* off = engine.CreateGameObject("off", root);
    off->AddComponent<Linker>();
    off->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Linker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Linker>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Linker>(true).size(), 1u);
    // The search upward begins at the object itself, so off finds its own transform before root's.
    EXPECT_EQ(off->GetComponentInParent<Transform>(), off->transform());
    off->SetTag("Enemy");
    EXPECT_EQ(engine.FindWithTag("Enemy"), nullptr) << "inactive objects are not found";
    off->SetActive(true);
    EXPECT_EQ(engine.FindWithTag("Enemy"), off);
}

TEST(Clone, CloneTemplateMakesATemplateCopyOnItsOwnOrUnderATemplate) {
    Engine engine;
    LogCapture log;
    auto tpl = engine.CreateTemplate("tpl");
    GameObject* tplChild = engine.CreateGameObject("child", tpl.get());
    Linker* a = tpl->AddComponent<Linker>();
    a->child = tplChild;
    a->value = 3;

    // Unlike Instantiate, this keeps the plain name, stays out of the scene and hands ownership to
    // the caller.
    std::unique_ptr<GameObject> copy = engine.CloneTemplate(*tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "tpl");
    EXPECT_FALSE(copy->isInScene());
    auto* ca = copy->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->value, 3);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(ca->child.get(), copy->transform()->GetChild(0)->gameObject()) << "inner references follow";

    // Under another template: its last child, a template too, and cloned along with it.
    auto holder = engine.CreateTemplate("holder");
    engine.CreateGameObject("first", holder.get());
    // Given a holder, the copy goes after the children already there, hence index 1 behind
    // "first", and comes back as a plain pointer.
    GameObject* under = engine.CloneTemplate(*tpl, *holder);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->parent(), holder.get());
    EXPECT_EQ(holder->transform()->GetChild(1)->gameObject(), under);
    EXPECT_FALSE(under->isInScene());
    // Copies the copy: the inner reference must move on to the live child, or it would still point
    // into the holder.
    GameObject* live = engine.Instantiate(*holder);
    ASSERT_EQ(live->transform()->childCount(), 2);
    GameObject* liveCopy = live->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(liveCopy->GetComponent<Linker>()->child.get(),
              liveCopy->transform()->GetChild(0)->gameObject());

    // Nothing is put under a live object.
    EXPECT_EQ(engine.CloneTemplate(*tpl, *live), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a template"));
    EXPECT_EQ(live->transform()->childCount(), 2);
}

TEST(Transform, WorldStampChangesWithAnyWriteOnTheWayUpAndWithTheParents) {
    Engine engine;
    GameObject* top = engine.CreateGameObject("top");
    GameObject* mid = engine.CreateGameObject("mid", top);
    GameObject* leaf = engine.CreateGameObject("leaf", mid);
    GameObject* other = engine.CreateGameObject("other");
    Transform& t = *leaf->transform();
    // Only equality of two readings matters: a different stamp tells that the object or something
    // above it was written or that its parent changed.
    const uint64_t start = t.worldStamp();
    EXPECT_EQ(t.worldStamp(), start) << "reading changes nothing";
    // Reads anywhere, and writes beside or below, leave it.
    (void)top->transform()->position();
    other->transform()->SetPosition({1, 0, 0});
    engine.CreateGameObject("below", leaf)->transform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(t.worldStamp(), start);

    // The rows run in this order on one tree and build on each other. Those writing to mid and top
    // must come before the leaf moves to another parent, because afterwards neither is above it.
    const struct {
        const char* what;
        void (*write)(GameObject& top, GameObject& mid, GameObject& leaf, GameObject& other);
    } writes[] = {
        {"own local position",
         [](GameObject&, GameObject&, GameObject& l, GameObject&) {
             l.transform()->SetLocalPosition({0, 1, 0});
         }},
        {"own world rotation", [](GameObject&, GameObject&, GameObject& l,
                                  GameObject&) { l.transform()->SetRotation(Quaternion::Euler(0, 30, 0)); }},
        {"own rotation in place",
         [](GameObject&, GameObject&, GameObject& l, GameObject&) {
             l.transform()->Rotate({0, 10, 0});
         }},
        {"parent's scale",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) {
             m.transform()->SetLocalScale({3, 3, 3});
         }},
        {"top's world position",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) {
             t.transform()->SetPosition({0, 0, 5});
         }},
        {"the same value again",
         [](GameObject& t, GameObject&, GameObject&, GameObject&) {
             // Writing an equal value still counts: the stamp marks writes and not differences in
             // value.
             t.transform()->SetLocalPosition(t.transform()->localPosition());
         }},
        {"another parent",
         [](GameObject&, GameObject&, GameObject& l, GameObject& o) { l.SetParent(&o, false); }},
        {"back at the top",
         [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.SetParent(nullptr, false); }},
    };
    uint64_t before = t.worldStamp();
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        w.write(*top, *mid, *leaf, *other);
        EXPECT_NE(t.worldStamp(), before);
        before = t.worldStamp();
        // A second reading without a write stays the same, so the change above came from the
        // write.
        EXPECT_EQ(t.worldStamp(), before);
    }
}

// Where a clone lands: effects, zones and balls are cloned at a world position under the map or the
// player, equipment under a container. The parent stands at (10, 0, 0), turned 90 degrees about Y and
// scaled 2; the template's root has local pose (1, 2, 3) turned 30 degrees, with a child 1 ahead.
TEST(Clone, PlacementUnderAParentFollowsTheCallersChoice) {
    Engine engine;
    GameObject* parent = engine.CreateGameObject("map");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    std::unique_ptr<GameObject> tpl = engine.CreateTemplate("spark");
    tpl->transform()->SetLocalPosition({1, 2, 3});
    tpl->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    GameObject* tip = engine.CreateGameObject("tip", tpl.get());
    tip->transform()->SetLocalPosition({0, 0, 1});

    struct Case {
        const char* what;
        std::function<GameObject*()> clone;
        GameObject* parent;
        Vector3 position;     // world
        Quaternion rotation;  // world
    };
    // Both turns are about Y, so the parent's 90 and the template's 30 add up to 120. The first
    // case's position is (1, 2, 3) scaled to (2, 4, 6), turned to (6, 4, -2) and moved by 10 to
    // (16, 4, -2).
    const Quaternion turned = Quaternion::Euler(0, 120, 0);
    const Case cases[] = {
        {"under the parent, the template's pose taken as local",
         [&] { return engine.Instantiate(*tpl, parent); }, parent,
         parent->transform()->TransformPoint({1, 2, 3}), turned},
        {"under the parent, keeping the template's pose as world",
         [&] { return engine.Instantiate(*tpl, parent, true); },
         parent,
         {1, 2, 3},
         Quaternion::Euler(0, 30, 0)},
        {"at a world position and rotation under the parent",
         [&] {
             // The given pose is in world space even with a parent, and replaces the template's
             // own position and rotation.
             return engine.Instantiate(*tpl, Vector3{5, 1, 5}, Quaternion::Euler(0, 45, 0), parent);
         },
         parent,
         {5, 1, 5},
         Quaternion::Euler(0, 45, 0)},
        {"at a world position and rotation as a root",
         [&] {
             return engine.Instantiate(*tpl, Vector3{5, 1, 5}, Quaternion::Euler(0, 45, 0));
         },
         nullptr,
         {5, 1, 5},
         Quaternion::Euler(0, 45, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* made = c.clone();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->parent(), c.parent);
        EXPECT_EQ(made->transform()->position(), c.position);
        // Rotations are compared by the angle between them, as composing them in floats need not
        // give exactly equal components.
        EXPECT_LT(Quaternion::Angle(made->transform()->rotation(), c.rotation), 0.01f);
        // The child keeps its place relative to its clone.
        GameObject* madeTip = made->transform()->Find("tip")->gameObject();
        EXPECT_EQ(madeTip->transform()->localPosition(), Vector3(0, 0, 1));
        EXPECT_EQ(madeTip->transform()->position(), made->transform()->TransformPoint({0, 0, 1}));
    }
}
