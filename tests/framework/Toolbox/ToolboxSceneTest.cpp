/*
 * Checks the lookup, creation, destruction, layer and transform helpers against one small object
 * tree. The fixture builds a fresh engine and tree for each test, then SetUp adds the markers and
 * switches the Tail branch off. Expected pointers rely on the order in which siblings are created,
 * because the searches walk children in that order. Tests that count errors open a log capture
 * first, so the count covers the helper calls and not the set-up.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "framework/Toolbox/ExtensionMethods.h"
#include "framework/Toolbox/VQTransformExtensions.h"
#include "framework/Toolbox/VqGameObjectExtensions.h"

using namespace engine;
using namespace Velquin;

namespace {
struct Marker : Component {};

// root
//   Arm         (Marker)
//     Target    (Marker)
//   Target
//   Tail        inactive (Marker)
//     Target
struct SceneTree : ::testing::Test {
    // Members are initialised in declaration order, so the engine has to stand before the objects
    // it creates, and a parent before its children.
    Engine engine;
    GameObject* root = engine.CreateGameObject("root");
    GameObject* arm = engine.CreateGameObject("Arm", root);
    GameObject* deepTarget = engine.CreateGameObject("Target", arm);
    GameObject* target = engine.CreateGameObject("Target", root);
    GameObject* tail = engine.CreateGameObject("Tail", root);
    GameObject* tailTarget = engine.CreateGameObject("Target", tail);

    void SetUp() override {
        // The two Targets outside Arm get no marker, which gives the component tests an object
        // whose own lookup fails.
        root->AddComponent<Marker>();
        arm->AddComponent<Marker>();
        deepTarget->AddComponent<Marker>();
        tail->AddComponent<Marker>();
        // Name searches and layer changes still reach this inactive branch, while
        // GetComponentsInChildrenOnly leaves it out.
        tail->SetActive(false);
    }
};
}  // namespace

TEST_F(SceneTree, NameLookupsSearchDirectChildrenOrAllDescendantsDepthFirst) {
    LogCapture log;
    // The Target under Arm comes first in depth-first order, but it is a grandchild, so the direct
    // lookup passes over it.
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByName(*root, "Target", true), target);
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByNameRec(*root, "Target", true), deepTarget);
    // Arm's branch is walked to its end before root's own Target, and Tail's Target comes last
    // although its parent is inactive.
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectsByNameRec(*root, "Target", true),
              (std::vector<GameObject*>{deepTarget, target, tailTarget}));
    // Both Target and Tail start with "Ta"; Target was created first under root and wins.
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByNameStart(*root, "Ta", true), target);
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByName(*root, "Arm"), arm);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SceneTree, FailedLookupsComplainOnlyWhenAsked) {
    LogCapture log;
    // With the third argument left out a miss stays silent, as it does with false.
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByName(*root, "Nope"), nullptr);
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByName(*arm, "Target", false), deepTarget);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByName(*root, "Nope", true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "root do not have object Nope"));
    // The search starts below the given object, so Arm does not find itself.
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByNameRec(*arm, "Arm", true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Arm do not have object Arm"));
    EXPECT_TRUE(VqGameObjectExtensions::GetChildGameObjectsByNameRec(*target, "Target", true).empty());
    EXPECT_EQ(VqGameObjectExtensions::GetChildGameObjectByNameStart(*root, "X", true), nullptr);
    // One error for each of the four misses asked to complain; the list form reports too, besides
    // returning an empty vector.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST_F(SceneTree, ComponentAssertsLookUpAndLogWhenMissing) {
    LogCapture log;
    EXPECT_EQ(VqGameObjectExtensions::GetComponentAssert<Marker>(*arm), arm->GetComponent<Marker>());
    EXPECT_EQ(VqGameObjectExtensions::GetComponentInChildrenAssert<Marker>(*target), nullptr);
    // Target has no marker of its own, so the search climbs to root and logs nothing; the one
    // error counted below comes from the children lookup.
    EXPECT_EQ(VqGameObjectExtensions::GetComponentInParentAssert<Marker>(*target),
              root->GetComponent<Marker>());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Target do not have component"));
}

TEST_F(SceneTree, ComponentsInChildrenOnlySkipTheObjectAndInactiveBranches) {
    const std::vector<Marker*> found = ExtensionMethods::GetComponentsInChildrenOnly<Marker>(*root);
    // Root's own marker is excluded, and Tail's is skipped because Tail is inactive.
    EXPECT_EQ(found, (std::vector<Marker*>{arm->GetComponent<Marker>(), deepTarget->GetComponent<Marker>()}));
    EXPECT_EQ(ExtensionMethods::GetComponentsInChildrenOnly<Marker>(*deepTarget), std::vector<Marker*>{});
}

TEST_F(SceneTree, DestroyChildrenRemovesTheWholeBranchesAtTheEndOfTheFrame) {
    // A Ref turns false once its object is destroyed, whereas the raw arm and deepTarget pointers
    // must not be dereferenced after the step below.
    Ref<GameObject> keep = root, gone = arm, deep = deepTarget;
    ExtensionMethods::DestroyChildren(*root->transform());
    EXPECT_TRUE(gone) << "destruction waits for the end of the frame";
    engine.Step(0.02f);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(deep);
    EXPECT_TRUE(root->children().empty());
}

TEST_F(SceneTree, AddedChildSitsAtTheParentsOriginWithItsComponent) {
    // Moving root first tells a child placed at the parent's origin from one left at the world
    // origin.
    root->transform()->SetPosition({5, 6, 7});
    Marker* marker = VqGameObjectExtensions::AddGameObject<Marker>(*root, "Music");
    ASSERT_NE(marker, nullptr);
    GameObject* child = marker->gameObject();
    EXPECT_EQ(child->name(), "Music");
    EXPECT_EQ(child->parent(), root);
    EXPECT_EQ(child->transform()->position(), Vector3(5, 6, 7));
    // The form without a type returns the object itself. The typed child must have exactly one
    // component more, its Marker.
    EXPECT_EQ(VqGameObjectExtensions::AddGameObject(*root, "Empty")->components().size(),
              child->components().size() - 1);
}

TEST_F(SceneTree, SetLayerRecReachesEveryDescendant) {
    VqGameObjectExtensions::SetLayerRec(*root, 5);
    for (GameObject* g : {root, arm, deepTarget, target, tail, tailTarget})
        EXPECT_EQ(g->layer(), 5) << g->name();
    // A second call on one branch shows that siblings keep their layer: target stays at 5.
    VqGameObjectExtensions::SetLayerRec(*arm, 2);
    EXPECT_EQ(deepTarget->layer(), 2);
    EXPECT_EQ(target->layer(), 5);
}

TEST_F(SceneTree, TransformResetsUnderAMovedRotatedScaledParent) {
    // With the parent moved, turned and scaled, local and world values differ, so a reset in the
    // wrong space would show.
    root->transform()->SetPosition({1, 2, 3});
    root->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
    root->transform()->SetLocalScale({2, 2, 2});
    Transform& t = *arm->transform();
    t.SetLocalPosition({4, 5, 6});
    t.SetLocalRotation(Quaternion::Euler({10, 20, 30}));
    t.SetLocalScale({3, 3, 3});

    // The helper returns the transform it was given, so calls can be chained.
    EXPECT_EQ(&VQTransformExtensions::ResetWorldTransform(t), &t);
    EXPECT_EQ(t.position(), Vector3::zero());
    EXPECT_LT(Quaternion::Angle(t.rotation(), Quaternion::identity()), 0.01f);
    // The scale is reset in local terms, so the parent's factor of 2 still applies in the world.
    EXPECT_EQ(t.localScale(), Vector3::one());

    VQTransformExtensions::ResetLocalTransform(t);
    EXPECT_EQ(t.localPosition(), Vector3::zero());
    // A zero local position lands on the parent's own position.
    EXPECT_EQ(t.position(), Vector3(1, 2, 3));
    EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::identity()), 0.01f);

    // Each setter must keep the other two axes, otherwise the three writes would not add up to (7,
    // 8, 9).
    VQTransformExtensions::SetLocalX(t, 7);
    VQTransformExtensions::SetLocalY(t, 8);
    VQTransformExtensions::SetLocalZ(t, 9);
    EXPECT_EQ(t.localPosition(), Vector3(7, 8, 9));
}
