/*
 * Compares a cache of world matrices and shape boxes with what the transforms and shapes work out
 * themselves, down to the bit for matrices. The cache works in looks: BeginLook opens one, and
 * answers within it stay fixed even if objects move. The next look must notice changes anywhere up
 * the parent chain, yet work out again only what changed, which the tests follow through the
 * computed() counter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "game/Camera/WorldMatrixCache.h"

using namespace Velquin;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Comparing bytes tells 0.0 from -0.0, which == treats as equal. It suits plain types without
// padding, since padding bytes could differ between equal values.
template <class T>
bool Bitwise(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A chain root > arm > hand with a shape on the hand, a second root, and a cache that has seen the
// hand's shape once.
struct Rig {
    engine::Engine engine;
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* other = engine.CreateGameObject("Other");
    GameObject* arm = engine.CreateGameObject("Arm");
    GameObject* hand = engine.CreateGameObject("Hand");
    engine::ShapeRenderer* shape = hand->AddComponent<engine::ShapeRenderer>();
    WorldMatrixCache cache;
    Rig() {
        shape->center = {0.0f, 0.5f, -0.25f};
        shape->size = {0.2f, 1.0f, 0.3f};
        arm->transform()->SetParent(root->transform(), false);
        hand->transform()->SetParent(arm->transform(), false);
        root->transform()->SetLocalPosition({1.5f, -2.0f, 0.25f});
        root->transform()->SetLocalRotation(Quaternion::Euler({10.0f, 33.0f, -7.0f}));
        root->transform()->SetLocalScale({1.1f, 0.9f, 1.3f});
        arm->transform()->SetLocalPosition({0.3f, 0.7f, -1.1f});
        arm->transform()->SetLocalRotation(Quaternion::Euler({-40.0f, 5.0f, 71.0f}));
        hand->transform()->SetLocalPosition({0.0f, 0.45f, 0.1f});
        hand->transform()->SetLocalScale({0.5f, 0.5f, 2.0f});
        other->transform()->SetLocalPosition({-3.0f, 4.0f, 5.0f});
        other->transform()->SetLocalRotation(Quaternion::Euler({0.0f, -90.0f, 0.0f}));
        // This first look stores the hand and the parents above it. The other root is not on that
        // chain, so it stays unknown to the cache until a test asks for it.
        cache.BeginLook();
        cache.ShapeToWorld(*shape);
    }
};

TEST(WorldMatrixCache, GivesTheTransformsAndTheShapesOwnMatricesToTheBitAfterEveryKindOfChange) {
    struct Case {
        const char* change;
        std::function<void(Rig&)> apply;
        // True when the change reaches the hand's world matrix. A shape's size and centre lie
        // outside the transforms, so changing them must update the shape's matrix and box without
        // raising the counter.
        bool handWorkedOutAgain;
    } cases[] = {
        {"nothing", [](Rig&) {}, false},
        {"the same value written again",
         [](Rig& r) { r.arm->transform()->SetLocalPosition(r.arm->transform()->localPosition()); }, false},
        {"the root moves",
         [](Rig& r) {
             r.root->transform()->SetLocalPosition({9.0f, 1.0f, 2.0f});
         },
         true},
        {"the arm turns",
         [](Rig& r) {
             r.arm->transform()->SetLocalRotation(Quaternion::Euler({1.0f, 2.0f, 3.0f}));
         },
         true},
        {"the hand grows",
         [](Rig& r) {
             r.hand->transform()->SetLocalScale({3.0f, 3.0f, 3.0f});
         },
         true},
        {"zero becomes minus zero",
         [](Rig& r) {
             // The two zeros compare equal as floats, so a cache that looked for changes with ==
             // would keep the old matrix and miss the bit-exact result.
             r.hand->transform()->SetLocalPosition({-0.0f, 0.45f, 0.1f});
         },
         true},
        {"the arm moves under the other root",
         [](Rig& r) { r.arm->transform()->SetParent(r.other->transform(), false); }, true},
        {"the hand goes to the scene's root", [](Rig& r) { r.hand->transform()->SetParent(nullptr, false); },
         true},
        {"the shape grows",
         [](Rig& r) {
             r.shape->size = {0.2f, 2.0f, 0.3f};
         },
         false},
        {"the shape's centre moves",
         [](Rig& r) {
             r.shape->center = {1.0f, 0.0f, 0.0f};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each row gets a new rig, so changes do not pile up and the counter starts from the same
        // state.
        Rig r;
        const uint64_t before = r.cache.computed();
        c.apply(r);
        // Without a new look the cache would go on answering from the moment before the change.
        r.cache.BeginLook();
        EXPECT_TRUE(Bitwise(r.cache.ShapeToWorld(*r.shape), r.shape->ShapeToWorld()));
        // The kept box follows the matrix it was made from.
        Vector3 lo, hi, wantLo, wantHi;
        r.cache.ShapeBox(*r.shape, lo, hi);
        WorldMatrixCache::BoxOf(r.shape->ShapeToWorld(), wantLo, wantHi);
        EXPECT_TRUE(Bitwise(lo, wantLo) && Bitwise(hi, wantHi));
        for (GameObject* g : {r.hand, r.arm, r.root, r.other}) {
            SCOPED_TRACE(g->name());
            EXPECT_TRUE(Bitwise(r.cache.WorldOf(*g->transform()), g->transform()->localToWorldMatrix()));
        }
        // Asking for the other root costs one computation in each row. An unchanged hand therefore
        // leaves the difference at exactly 1, and a moved one adds at least itself.
        const uint64_t seenAgain = r.cache.computed() - before;
        // The other root is new to the cache; the rest only when something under it changed.
        if (c.handWorkedOutAgain)
            EXPECT_GE(seenAgain, 2u);
        else
            EXPECT_EQ(seenAgain, 1u);
    }
}

TEST(WorldMatrixCache, AShapesBoxHoldsItsTurnedAndScaledBodyAndIsKeptUntilItMoves) {
    engine::Engine engine;
    GameObject* body = engine.CreateGameObject("Body");
    auto* shape = body->AddComponent<engine::ShapeRenderer>();
    shape->size = {2.0f, 4.0f, 6.0f};
    shape->center = {0.0f, 1.0f, 0.0f};
    body->transform()->SetLocalPosition({10.0f, 0.0f, -5.0f});
    // A quarter turn about y swaps the box's width and depth.
    body->transform()->SetLocalRotation(Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    body->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
    WorldMatrixCache cache;
    Vector3 lo, hi;
    cache.BeginLook();
    cache.ShapeBox(*shape, lo, hi);
    // Half the size is (1, 2, 3), and the scale makes it (2, 2, 3). The quarter turn swaps x and z
    // to (3, 2, 2). Around the centre (10, 1, -5) that gives 7 to 13, -1 to 3 and -7 to -3.
    const Vector3 wantLo(7.0f, -1.0f, -7.0f), wantHi(13.0f, 3.0f, -3.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // The turn goes through sines and cosines, so the corners are compared with a tolerance
        // and not bit by bit.
        EXPECT_NEAR(lo[axis], wantLo[axis], 1e-4f) << axis;
        EXPECT_NEAR(hi[axis], wantHi[axis], 1e-4f) << axis;
    }
    body->transform()->SetLocalPosition({10.0f, 5.0f, -5.0f});
    Vector3 stillLo, stillHi;
    // The body has already moved, but no new look has begun, so the box must be the old one to the
    // bit.
    cache.ShapeBox(*shape, stillLo, stillHi);
    EXPECT_TRUE(Bitwise(stillLo, lo) && Bitwise(stillHi, hi)) << "a look is one moment";
    cache.BeginLook();
    cache.ShapeBox(*shape, lo, hi);
    // The move of 5 along y lifts the range from -1..3 to 4..8.
    EXPECT_NEAR(lo.y, 4.0f, 1e-4f);
    EXPECT_NEAR(hi.y, 8.0f, 1e-4f);
}

TEST(WorldMatrixCache, WithinOneLookAMoveIsNotSeenAndTheNextLookSeesIt) {
    Rig r;
    // Taken by value, so that the cache can update its own entry without changing the matrix
    // compared below.
    const engine::Matrix4x4 before = r.cache.ShapeToWorld(*r.shape);
    r.root->transform()->SetLocalPosition({0.0f, 50.0f, 0.0f});
    EXPECT_TRUE(Bitwise(r.cache.ShapeToWorld(*r.shape), before)) << "a look is one moment";
    r.cache.BeginLook();
    EXPECT_TRUE(Bitwise(r.cache.ShapeToWorld(*r.shape), r.shape->ShapeToWorld()));
    // Makes sure the move changed the matrix at all; otherwise the check above would prove
    // nothing.
    EXPECT_FALSE(Bitwise(r.cache.ShapeToWorld(*r.shape), before));
}

TEST(WorldMatrixCache, AnObjectMadeWhereADestroyedOneWasIsWorkedOutAfresh) {
    Rig r;
    // Destroyed and made again, each time somewhere else, until one lands at the old address (the
    // allocator mostly gives it back at once): its stamp-like identity is the old one's, its values not.
    const engine::Transform* old = r.hand->transform();
    bool reused = false;
    // The loop stops at the first reused address or after 64 rounds. If none is reused the test
    // still passes, having compared a new object in each round.
    for (int i = 0; i < 64 && !reused; ++i) {
        // Destroying at once frees the memory before the next object is made; a delayed
        // destruction would keep the old address occupied. The hand's shape goes with it, so
        // r.shape must not be used from here on.
        r.engine.DestroyImmediate(r.hand);
        r.hand = r.engine.CreateGameObject("Hand" + std::to_string(i));
        r.hand->transform()->SetParent(r.arm->transform(), false);
        // The x value runs 2, 3, 4 and so on. It differs in each round and from the first hand's
        // 0, so a stale matrix cannot match by chance.
        r.hand->transform()->SetLocalPosition({static_cast<float>(i + 2), 0.0f, 0.0f});
        reused = r.hand->transform() == old;
        r.cache.BeginLook();
        EXPECT_TRUE(Bitwise(r.cache.WorldOf(*r.hand->transform()), r.hand->transform()->localToWorldMatrix()))
            << i;
    }
}

}  // namespace
