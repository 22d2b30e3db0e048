/*
 * Casts rays at a small scene with known positions and checks which collider answers, at what
 * distance and with which point and normal. The fixture builds the same row of targets before each
 * test, so an expected distance follows from a target's centre and half size. Later tests change
 * the scene between casts, and there the place of Step or SyncTransforms matters, because a moved
 * transform isn't seen by a cast until one of them has run.
 */
#include <gtest/gtest.h>

#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

using namespace engine::test;

namespace {

using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::Vector3;

// A row of targets along +z: a box at z 5 (layer 8), a trigger sphere at z 10, a capsule at z 15
// (layer 9), and a sphere on the body's child at z 20.
class RaycastTest : public PhysicsFixture {
protected:
    // On the z axis the box spans 4 to 6, the capsule 14.5 to 15.5 and the part's sphere 19 to 21;
    // the distances expected below come from these surfaces. Box and capsule get layers of their
    // own so that a mask can single either out.
    void SetUp() override {
        box = Object("Box", {0.0f, 0.0f, 5.0f});
        box->SetLayer(8);
        AddBox(box, {2.0f, 2.0f, 2.0f});
        trigger = Ball("Trigger", {0.0f, 0.0f, 10.0f}, BodyKind::Static, true);
        capsule = Object("Capsule", {0.0f, 0.0f, 15.0f});
        capsule->SetLayer(9);
        capsule->AddComponent<engine::CapsuleCollider>();  // radius 0.5, height 2, along y
        engine::GameObject* body = Object("Body", {0.0f, 0.0f, 18.0f});
        AddBody(body, BodyKind::Dynamic);
        part = Object("Part", {0.0f, 0.0f, 20.0f}, body);
        AddSphere(part, 1.0f);
    }

    // Folds a miss into the name "none", so that a table row can expect a hit or a miss with one
    // string. The hit is read only after Raycast has returned true.
    std::string NameHit(const Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction q) {
        engine::RaycastHit hit;
        if (!world().Raycast(ray, hit, maxDistance, mask, q)) return "none";
        return hit.collider->gameObject()->name();
    }

    engine::GameObject* box = nullptr;
    engine::GameObject* trigger = nullptr;
    engine::GameObject* capsule = nullptr;
    engine::GameObject* part = nullptr;
};

TEST_F(RaycastTest, TheNearestHitWithItsPointNormalAndDistance) {
    engine::RaycastHit hit;
    // The ray runs beside the box's centre line, so x and y of the hit point must come from the
    // ray. The front face is at 5 - 1 = 4, and the normal points back towards the origin.
    ASSERT_TRUE(world().Raycast(Ray({0.5f, 0.25f, 0.0f}, {0.0f, 0.0f, 1.0f}), hit));
    EXPECT_EQ(hit.collider.get(), box->GetComponent<engine::BoxCollider>());
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    EXPECT_EQ(hit.point, Vector3(0.5f, 0.25f, 4.0f));
    EXPECT_EQ(hit.normal, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(hit.transform(), box->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // Along -z from beyond the row: the body's part comes first, and the hit names its body.
    ASSERT_TRUE(world().Raycast(Ray({0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -1.0f}), hit));
    // From z 30 the sphere's near side is at 20 + 1 = 21, which gives 9. The rigidbody is looked
    // up on the parent, since it was added there and not to the part.
    EXPECT_EQ(hit.collider->gameObject(), part);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_EQ(hit.rigidbody(), part->parent()->GetComponent<engine::Rigidbody>());
}

struct MaskCase {
    const char* what;
    Vector3 origin;
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;
};

TEST_F(RaycastTest, DistanceLayersAndTriggersDecideWhatIsHit) {
    using Q = QueryTriggerInteraction;
    constexpr uint32_t all = engine::LayerMask::kAllLayers;
    constexpr uint32_t notBox = ~(1u << 8);
    // The distance limit is inclusive: the box face at 4 is missed with 3.99 and hit with 4.0. A
    // ray that starts inside a collider doesn't report it. The capsule row starts at y 0.9, still
    // under the cap's top at 1, and at that height the part's sphere of radius 1 is still in the
    // way.
    const MaskCase cases[] = {
        {"nearest first", {0, 0, 0}, engine::Mathf::Infinity, all, Q::UseGlobal, "Box"},
        {"too short to reach the box", {0, 0, 0}, 3.99f, all, Q::UseGlobal, "none"},
        {"exactly long enough", {0, 0, 0}, 4.0f, all, Q::UseGlobal, "Box"},
        {"box layer masked out, trigger hit by default", {0, 0, 0}, 100.0f, notBox, Q::UseGlobal, "Trigger"},
        {"triggers ignored", {0, 0, 0}, 100.0f, notBox, Q::Ignore, "Capsule"},
        {"only the capsule's layer", {0, 0, 0}, 100.0f, 1u << 9, Q::Collide, "Capsule"},
        {"only the default layer, no triggers", {0, 0, 0}, 100.0f, 1u << 0, Q::Ignore, "Part"},
        {"no layer at all", {0, 0, 0}, 100.0f, 0u, Q::Collide, "none"},
        {"starting inside the box skips it", {0, 0, 5}, 100.0f, all, Q::UseGlobal, "Trigger"},
        {"starting inside the trigger skips it", {0, 0, 10}, 100.0f, all, Q::UseGlobal, "Capsule"},
        {"starting inside the capsule skips it", {0, 0.9f, 15}, 100.0f, all, Q::UseGlobal, "Part"},
        {"starting beyond everything", {0, 0, 22}, 100.0f, all, Q::UseGlobal, "none"},
        {"passing beside the row", {3, 0, 0}, 100.0f, all, Q::UseGlobal, "none"},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(NameHit(Ray(c.origin, {0, 0, 1}), c.maxDistance, c.mask, c.triggers), c.expected) << c.what;
}

TEST_F(RaycastTest, TheGlobalSettingDecidesForQueriesThatUseIt) {
    // Starting at z 7, behind the box's far face at 6, keeps the box out of both expected sets.
    const Ray ray({0, 0, 7}, {0, 0, 1});
    // Every collider a cast-all finds along the ray, by name.
    auto all = [&](QueryTriggerInteraction q) {
        std::set<std::string> names;
        for (const engine::RaycastHit& h : world().RaycastAll(ray, 100.0f, engine::LayerMask::kAllLayers, q))
            names.insert(h.collider->gameObject()->name());
        return names;
    };
    const std::set<std::string> withTrigger{"Trigger", "Capsule", "Part"};
    const std::set<std::string> solidsOnly{"Capsule", "Part"};
    EXPECT_TRUE(world().queriesHitTriggers());
    EXPECT_EQ(NameHit(ray, 100.0f, engine::LayerMask::kAllLayers, QueryTriggerInteraction::UseGlobal),
              "Trigger");
    EXPECT_EQ(all(QueryTriggerInteraction::UseGlobal), withTrigger);
    // The switch changes the answer for UseGlobal alone; Collide and Ignore are explicit and
    // override it.
    world().SetQueriesHitTriggers(false);
    EXPECT_EQ(NameHit(ray, 100.0f, engine::LayerMask::kAllLayers, QueryTriggerInteraction::UseGlobal),
              "Capsule");
    EXPECT_EQ(NameHit(ray, 100.0f, engine::LayerMask::kAllLayers, QueryTriggerInteraction::Collide),
              "Trigger");
    EXPECT_EQ(all(QueryTriggerInteraction::UseGlobal), solidsOnly);
    EXPECT_EQ(all(QueryTriggerInteraction::Collide), withTrigger);
    EXPECT_EQ(all(QueryTriggerInteraction::Ignore), solidsOnly);
}

TEST_F(RaycastTest, TheDefaultMaskLeavesOutTheIgnoreRaycastLayer) {
    box->SetLayer(engine::LayerMask::kIgnoreRaycastLayer);
    engine::RaycastHit hit;
    ASSERT_TRUE(world().Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject(), trigger);
}

TEST_F(RaycastTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
    // One target is switched off through its component, the other through its object. The cast
    // takes all layers and triggers, so neither filter can be what hides them.
    box->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    trigger->SetActive(false);
    EXPECT_EQ(NameHit(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, engine::LayerMask::kAllLayers,
                      QueryTriggerInteraction::Collide),
              "Capsule");
}

TEST_F(RaycastTest, CastAllReportsEveryColliderWithItsPointAndDistance) {
    std::vector<engine::RaycastHit> hits = world().RaycastAll(
        Ray({0, 0, 0}, {0, 0, 1}), 100.0f, engine::LayerMask::kAllLayers, QueryTriggerInteraction::Ignore);
    std::map<std::string, float> byName;
    for (const engine::RaycastHit& h : hits) {
        byName[h.collider->gameObject()->name()] = h.distance;
        EXPECT_EQ(h.point, Vector3(0.0f, 0.0f, h.distance));
    }
    // Half sizes give the distances: 5 - 1, 15 - 0.5 and 20 - 1. The map sorts by name, so the
    // order of the hits doesn't matter.
    EXPECT_EQ(byName, (std::map<std::string, float>{{"Box", 4.0f}, {"Capsule", 14.5f}, {"Part", 19.0f}}));
    EXPECT_EQ(world().RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 10.0f, engine::LayerMask::kAllLayers).size(), 2u);
    EXPECT_TRUE(world().RaycastAll(Ray({0, 0, 0}, {0, 0, -1})).empty());
}

TEST_F(RaycastTest, ShapesAreHitWhereTheyAre) {
    // Sideways through the capsule's upper cap and its side, and through a turned box's corner.
    EXPECT_EQ(NameHit(Ray({-5.0f, 0.0f, 15.0f}, {1, 0, 0}), 100.0f, engine::LayerMask::kAllLayers,
                      QueryTriggerInteraction::Ignore),
              "Capsule");
    engine::RaycastHit hit;
    ASSERT_TRUE(world().Raycast(Ray({0.0f, 5.0f, 15.0f}, {0, -1, 0}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);  // the top of a 2-high capsule centred at y 0
    EXPECT_EQ(hit.normal, Vector3(0.0f, 1.0f, 0.0f));

    box->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    world().SyncTransforms();
    ASSERT_TRUE(world().Raycast(Ray({0.0f, 0.0f, 0.0f}, {0, 0, 1}), hit));
    // Turned by 45 degrees, the box points an edge at the ray. Its half diagonal is the square
    // root of 2, so the hit comes at about 3.586 instead of 4.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-5f);
}

TEST_F(RaycastTest, MovesReachQueriesAtTheNextStepOrWhenSynchronised) {
    Step();
    box->transform()->SetPosition({0.0f, 0.0f, 2.0f});
    engine::RaycastHit hit;
    // The box's face has moved to 1, yet the cast still finds it at 4: queries work on the pose
    // taken in by the last step or sync.
    ASSERT_TRUE(world().Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    Step();
    ASSERT_TRUE(world().Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);
    box->transform()->SetPosition({0.0f, 0.0f, 3.0f});
    world().SyncTransforms();
    ASSERT_TRUE(world().Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
}

TEST_F(RaycastTest, ATriggerCarriedByAMovingBodyIsFoundWhereTheStepLeftIt) {
    engine::GameObject* runner = Object("Runner", {10.0f, 0.0f, 0.0f});
    AddBody(runner, BodyKind::Dynamic)->SetVelocity({5.0f, 0.0f, 0.0f});
    engine::GameObject* aura = Object("Aura", {10.0f, 0.0f, 0.0f}, runner);
    AddSphere(aura, 1.0f, true);
    Step(10);  // one metre along x
    engine::RaycastHit hit;
    // The aura's centre is now at x 11, so a ray dropped from y 5 meets the top of its sphere at y
    // 1, after 4 units.
    ASSERT_TRUE(world().Raycast(Ray({11.0f, 5.0f, 0.0f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider->gameObject(), aura);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(RaycastTest, ANewColliderAndANewRadiusAreSeenAtOnce) {
    engine::GameObject* blocker = Ball("Blocker", {0.0f, 0.0f, 2.0f}, BodyKind::Static);
    EXPECT_EQ(NameHit(Ray({0, 0, 0}, {0, 0, 1}), 100.0f, engine::LayerMask::kAllLayers,
                      QueryTriggerInteraction::Ignore),
              "Blocker");
    blocker->GetComponent<engine::SphereCollider>()->SetRadius(1.5f);
    engine::RaycastHit hit;
    ASSERT_TRUE(world().Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
}

}  // namespace

namespace {

// Fixed colliders that share a parent, as a board's slots do: once they have rested for some steps,
// a move of the parent, of one of them, or a change of parent still reaches the queries.
TEST_F(RaycastTest, RestingCollidersOfOneParentFollowTheParentAndTheirOwnMoves) {
    engine::GameObject* board = Object("Board", {-10.0f, 0.0f, 0.0f});
    engine::GameObject* slots[3];
    for (int i = 0; i < 3; ++i) {
        slots[i] =
            Object("Slot" + std::to_string(i), {-10.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f}, board);
        AddBox(slots[i], {1.0f, 1.0f, 1.0f});
    }
    // Drops a ray from y 10 and turns its distance into the height of the surface below; -100
    // stands for a miss, a height none of the slots has here.
    auto heightUnder = [&](float x) {
        engine::RaycastHit hit;
        if (!world().Raycast(Ray({x, 10.0f, 0.0f}, {0, -1, 0}), hit, 100.0f)) return -100.0f;
        return 10.0f - hit.distance;
    };
    Step(5);
    EXPECT_FLOAT_EQ(heightUnder(-8.0f), 0.5f);
    board->transform()->SetPosition({-10.0f, 3.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(heightUnder(-8.0f), 3.5f) << "the parent moved";
    EXPECT_FLOAT_EQ(heightUnder(-6.0f), 3.5f);
    Step(3);
    // Local x 2 is the slot's old offset, so it only rises: 3 from the board, plus 1, plus half a
    // box gives 4.5.
    slots[1]->transform()->SetLocalPosition({2.0f, 1.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(heightUnder(-8.0f), 4.5f) << "one slot moved";
    EXPECT_FLOAT_EQ(heightUnder(-6.0f), 3.5f);
    Step(3);
    // Scaling y by 2 doubles the slot's half height to 1, so its top is at 3 + 1 = 4.
    board->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
    Step();
    EXPECT_FLOAT_EQ(heightUnder(-10.0f), 4.0f) << "the parent grew";
    Step(3);
    // With true the slot keeps its world pose, scaled height included. The board then drops to 0
    // and slot 0 ends at 1, while the freed slot stays at 3 + 1 = 4.
    slots[2]->transform()->SetParent(nullptr, true);
    board->transform()->SetPosition({-10.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(heightUnder(-10.0f), 1.0f);
    EXPECT_FLOAT_EQ(heightUnder(-6.0f), 4.0f) << "left the board where it was";
}

}  // namespace
