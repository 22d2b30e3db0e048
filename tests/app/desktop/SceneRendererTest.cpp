/*
 * Checks the geometry worked out for drawing a scene by comparing returned numbers, with no
 * picture read back. The scene tests describe shapes as draw items, hand them over as a list and
 * read the results by position, so the order of that list matters. The mesh tests walk flat float
 * arrays, where a vertex is a fixed run of floats and an index counts vertices, not floats. The
 * ground and shadow mesh tests share one helper that builds the camera's matrix, and so depend on
 * its axis convention. Sizes are asserted before elements are indexed, so a wrong count ends the
 * test instead of reading out of range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/SceneRenderer.h"
#include "app/desktop/ShapeMeshes.h"
#include "engine/math/Quaternion.h"

namespace {

using velquin::desktop::BlobShadow;
using velquin::desktop::BuildShapeMesh;
using velquin::desktop::FindBlobShadows;
using velquin::desktop::OpaqueDrawOrder;

// The size is the full extent, because the unit meshes reach 0.5 either side of their centre: a
// box at y -0.03 with height 0.06 spans -0.06 to 0. The shapes are never rotated.
engine::DrawItem Item(engine::ShapeKind shape, engine::Vector3 centre, engine::Vector3 size) {
    engine::DrawItem item;
    item.shape = shape;
    item.shapeToWorld = engine::Matrix4x4::TRS(centre, engine::Quaternion::identity(), size);
    return item;
}

TEST(BlobShadows, FallOnTheSurfaceUnderTheCasterAndFadeWithHeight) {
    // The heights are chosen so that surfaces meet at 0: the tile's top is -0.03 + 0.03, and the
    // sphere's lowest point is 0.25 - 0.25. The capsule's underside is at 3 - 1 = 2, and the high
    // box's at 19.5.
    const engine::DrawItem tile = Item(engine::ShapeKind::Box, {0, -0.03f, 0}, {1, 0.06f, 1});
    const engine::DrawItem onTile = Item(engine::ShapeKind::Sphere, {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    const engine::DrawItem floating = Item(engine::ShapeKind::Capsule, {5, 3.0f, 0}, {1, 2, 1});
    const engine::DrawItem tooHigh = Item(engine::ShapeKind::Box, {9, 20.0f, 0}, {1, 1, 1});
    const engine::DrawItem ground = Item(engine::ShapeKind::Plane, {0, 0, 0}, {50, 1, 50});

    const std::vector<BlobShadow> shadows = FindBlobShadows({ground, tile, onTile, floating, tooHigh});
    // The checks below rely on shadows coming back in the order of their casters: the sphere on
    // the tile is 0 and the capsule is 1.
    ASSERT_EQ(shadows.size(), 2u) << "the flat tile, the plane and the shape far above cast none";
    EXPECT_NEAR(shadows[0].centre.y, 0.0f, 0.01f) << "on the tile's top";
    EXPECT_NEAR(shadows[0].centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(shadows[1].centre.x, 5.0f, 1e-5f);
    EXPECT_NEAR(shadows[1].centre.y, 0.0f, 0.01f) << "on the ground, under the floating capsule";
    EXPECT_GT(shadows[0].alpha, shadows[1].alpha) << "a shadow pales as its caster rises";
    // The capsule is 1 wide and the sphere 0.5, so the wider caster must keep the wider shadow
    // even though it is higher up.
    EXPECT_GT(shadows[1].halfSize.x, shadows[0].halfSize.x);
}

TEST(BlobShadows, FallOnTheFloorAndNeverOnTheCastersOwnParts) {
    // A creature on the arena's floor: a body, a head over its front, a scaled-away piece.
    const engine::DrawItem floor = Item(engine::ShapeKind::Box, {0, -0.25f, 0}, {28, 0.5f, 28});
    // The body spans y 0 to 2 and the head starts at 2.4 - 0.4 = 2, right on top of it. A search
    // that took the nearest surface below would put the head's shadow at 2 instead of on the floor
    // at 0.
    const engine::DrawItem body = Item(engine::ShapeKind::Capsule, {0, 1.0f, 0}, {1, 2, 1});
    const engine::DrawItem head = Item(engine::ShapeKind::Sphere, {0, 2.4f, 0.2f}, {0.8f, 0.8f, 0.8f});
    // It hangs over the floor at the same height as the body's centre, so its zero size is all
    // that keeps it from casting.
    const engine::DrawItem gone = Item(engine::ShapeKind::Sphere, {2, 1.0f, 0}, {0, 0, 0});

    const std::vector<BlobShadow> shadows = FindBlobShadows({floor, body, head, gone});
    ASSERT_EQ(shadows.size(), 2u) << "the body and the head; the piece scaled to nothing casts none";
    for (const BlobShadow& s : shadows)
        EXPECT_NEAR(s.centre.y, 0.0f, 0.01f) << "on the floor, not on the body";
    EXPECT_LT(shadows[1].alpha, shadows[0].alpha) << "the head's is paler: it is higher";
}

// A camera at the origin looking down -z, as the view matrices the renderer is given do.
const engine::Matrix4x4 kView = engine::Matrix4x4::identity();

TEST(OpaqueDrawOrder, StandingShapesGoFirstNearToFarEachMeshTogetherAndFlatOnesLast) {
    using K = engine::ShapeKind;
    // Distances ahead of the camera are -z.
    const std::vector<engine::DrawItem> items = {
        Item(K::Box, {0, -1, -30}, {40, 0.5f, 40}),   // 0: the floor, flat, far
        Item(K::Sphere, {0, 0, -12}, {1, 1, 1}),      // 1
        Item(K::Box, {1, 0, -5}, {1, 1, 1}),          // 2: the nearest standing shape
        Item(K::Sphere, {2, 0, -8}, {1, 1, 1}),       // 3
        Item(K::Box, {3, 0, -20}, {1, 1, 1}),         // 4
        Item(K::Box, {0, -0.5f, -4}, {2, 0.1f, 2}),   // 5: a tile, flat, near
        Item(K::Plane, {0, -2, -50}, {100, 1, 100}),  // 6: a plane is flat however it is scaled
        Item(K::Capsule, {4, 0, -6}, {1, 2, 1}),      // 7: capsules of two heights have two meshes
        Item(K::Capsule, {5, 0, -7}, {1, 4, 1}),      // 8
        Item(K::Capsule, {6, 0, -9}, {1, 2.01f, 1}),  // 9: the same mesh as 7
    };
    // Boxes first (their nearest is the nearest), then the 2-high capsules (met at 6), the 4-high
    // one (7), the spheres (8); then the flat ones: the tile (4), the floor (30), the plane (50).
    const std::vector<size_t> expected = {2, 4, 7, 9, 8, 3, 1, 5, 0, 6};
    // The result holds indices into the items, not the items themselves. Item 9, at distance 9,
    // comes before item 8, at 7, because it shares a mesh with item 7: keeping a mesh together
    // outranks distance.
    EXPECT_EQ(OpaqueDrawOrder(items, kView), expected);

    // A camera beyond the shapes, turned round, sees them in the other order.
    const engine::Matrix4x4 behind =
        engine::Matrix4x4::TRS({0, 0, -60}, engine::Quaternion::Euler(0, 180, 0), {1, 1, 1}).inverse();
    // The camera now stands at z -60 looking along +z, so a distance is z + 60. Box 4 is at 40 and
    // box 2 at 55, while among the flat shapes the plane is at 10, the floor at 30 and the tile at
    // 56.
    const std::vector<size_t> turned = OpaqueDrawOrder(items, behind);
    ASSERT_EQ(turned.size(), items.size());
    EXPECT_EQ(turned.front(), 4u) << "the farthest box is now the nearest";
    EXPECT_EQ(turned.back(), 5u) << "and the tile the farthest flat shape";
    EXPECT_TRUE(OpaqueDrawOrder({}, kView).empty());
}

TEST(ShapeMeshes, EveryShapeFillsItsUnitBoxWithUnitNormals) {
    using K = engine::ShapeKind;
    // The capsule is tried both taller and shorter than it is wide. Its extent stays 0.5 each way,
    // since the ratio shapes the caps and the item's scale supplies the real height.
    const struct {
        K shape;
        float ratio;
        engine::Vector3 extent;  // half size of the mesh's bounds
    } cases[] = {{K::Box, 1, {0.5f, 0.5f, 0.5f}},       {K::Sphere, 1, {0.5f, 0.5f, 0.5f}},
                 {K::Cylinder, 1, {0.5f, 0.5f, 0.5f}},  {K::Cone, 1, {0.5f, 0.5f, 0.5f}},
                 {K::Plane, 1, {0.5f, 0.0f, 0.5f}},     {K::Capsule, 4, {0.5f, 0.5f, 0.5f}},
                 {K::Capsule, 0.5f, {0.5f, 0.5f, 0.5f}}};
    for (const auto& c : cases) {
        const velquin::desktop::MeshData mesh = BuildShapeMesh(c.shape, c.ratio);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Starting below any absolute value means the first vertex always replaces it, and a mesh
        // without vertices fails the extent checks. Zero would hide that for the plane's flat y.
        engine::Vector3 hi(-1, -1, -1);
        // A vertex is six floats, the position followed by the normal.
        for (size_t v = 0; v < mesh.vertices.size(); v += 6) {
            hi = engine::Vector3(std::max(hi.x, std::abs(mesh.vertices[v])),
                                 std::max(hi.y, std::abs(mesh.vertices[v + 1])),
                                 std::max(hi.z, std::abs(mesh.vertices[v + 2])));
            const float n = std::sqrt(mesh.vertices[v + 3] * mesh.vertices[v + 3] +
                                      mesh.vertices[v + 4] * mesh.vertices[v + 4] +
                                      mesh.vertices[v + 5] * mesh.vertices[v + 5]);
            EXPECT_NEAR(n, 1.0f, 1e-4f) << static_cast<int>(c.shape);
        }
        EXPECT_NEAR(hi.x, c.extent.x, 1e-4f) << static_cast<int>(c.shape);
        EXPECT_NEAR(hi.y, c.extent.y, 1e-4f) << static_cast<int>(c.shape);
        EXPECT_NEAR(hi.z, c.extent.z, 1e-3f) << static_cast<int>(c.shape);
        // Indices count whole vertices, hence the division by 6. This has to stop the test on
        // failure, because the loop below uses the indices to read the array.
        for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size() / 6);
        // Counter-clockwise seen from outside, so back faces can be culled.
        int inward = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            auto at = [&](size_t k) {
                const float* v = &mesh.vertices[mesh.indices[t + k] * 6];
                return engine::Vector3(v[0], v[1], v[2]);
            };
            const float* n = &mesh.vertices[mesh.indices[t] * 6 + 3];
            // The cross product of two edges points towards the side from which the corners run
            // counter-clockwise: edges (1,0,0) and (0,1,0) give (0,0,1). Comparing it with the
            // stored normal of the first corner tells whether the triangle faces out.
            const engine::Vector3 face = engine::Vector3::Cross(at(1) - at(0), at(2) - at(0));
            // The cross product's length is twice the triangle's area, so a nearly empty triangle
            // has no dependable direction to compare.
            if (face.sqrMagnitude() < 1e-12f) continue;  // a sliver at a pole
            inward += engine::Vector3::Dot(face, engine::Vector3(n[0], n[1], n[2])) < 0.0f;
        }
        EXPECT_EQ(inward, 0) << "triangles facing in, shape " << static_cast<int>(c.shape);
    }
    // A tall capsule keeps round ends: once scaled by its ratio, the cap is as high as it is wide.
    const velquin::desktop::MeshData tall = BuildShapeMesh(engine::ShapeKind::Capsule, 4.0f);
    // Starts above the mesh's top at 0.5, so if no vertex reaches full width the result is (1 +
    // 0.5) * 4 = 6 and the check fails. The right answer is y -0.375: (-0.375 + 0.5) * 4 = 0.5.
    float lowestWide = 1.0f;
    for (size_t v = 0; v < tall.vertices.size(); v += 6)
        if (std::abs(tall.vertices[v]) > 0.499f) lowestWide = std::min(lowestWide, tall.vertices[v + 1]);
    EXPECT_NEAR((lowestWide + 0.5f) * 4.0f, 0.5f, 1e-3f) << "the cap rises half the width";
}

}  // namespace

namespace {

// What a camera at `position` turned by `pitch` degrees down (from looking along +z) sees, as the
// engine's camera makes it.
engine::Matrix4x4 CameraViewProjection(engine::Vector3 position, float pitch) {
    const engine::Matrix4x4 cameraToWorld = engine::Matrix4x4::TRS(
        position, engine::Quaternion::Euler(pitch, 0.0f, 0.0f), engine::Vector3::one());
    // The camera looks along +z but the projection expects -z ahead, so z is flipped between the
    // two. The order matters: world to camera first, then the flip, then the projection.
    return engine::Matrix4x4::Perspective(60.0f, 0.46f, 0.3f, 100.0f) * engine::Matrix4x4::Scale({1, 1, -1}) *
           cameraToWorld.inverse();
}

// The view is 60 degrees high, so its top edge is 30 degrees above the pitch. At pitch 50 that
// edge still points 20 degrees down and meets the ground about 27 units ahead from height 10,
// inside an extent of 400 but past one of 8. At pitch 20 it points 10 degrees up, into the sky.
TEST(Ground, FillsTheViewOnlyWhereNoSkyAndNoEdgeOfItShows) {
    const struct {
        const char* what;
        engine::Vector3 position;
        float pitch;
        float extent;
        bool fills;
    } cases[] = {
        {"looking down on the ground from above", {0, 10, 0}, 50.0f, 400.0f, true},
        {"straight down", {0, 10, 0}, 90.0f, 400.0f, true},
        {"level: the sky above the horizon", {0, 2, 0}, 0.0f, 400.0f, false},
        {"looking up", {0, 2, 0}, -40.0f, 400.0f, false},
        {"the top of the view just over the horizon", {0, 10, 0}, 20.0f, 400.0f, false},
        {"the ground's far edge in view", {0, 10, 0}, 50.0f, 8.0f, false},
        {"below the ground, looking down", {0, -5, 0}, 60.0f, 400.0f, false},
        {"below the ground, looking up at its back", {0, -5, 0}, -60.0f, 400.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            velquin::desktop::GroundFillsView(CameraViewProjection(c.position, c.pitch), {0, 0, 0}, c.extent),
            c.fills)
            << c.what;
}

TEST(ShadowMesh, IsSolidInsideFadesOverAPixelAtTheRimAndGetsMoreSidesAsItGrows) {
    using velquin::desktop::ShadowMesh;
    // From 10 up and 10 back, a pitch of 45 degrees aims straight at the origin, where both
    // shadows lie.
    const engine::Matrix4x4 viewProjection = CameraViewProjection({0, 10, -10}, 45.0f);
    const BlobShadow small{{0, 0.003f, 0}, {0.05f, 0.05f}, 0.3f};
    const BlobShadow large{{0, 0.003f, 0}, {3.0f, 2.0f}, 0.2f};
    ShadowMesh mesh;
    size_t sizes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const BlobShadow& s = i == 0 ? small : large;
        // The same mesh is built again on each pass, and the counts below hold only if a build
        // replaces what the last one left.
        mesh.Build({s}, viewProjection, 1080, 2340);
        const size_t vertices = mesh.vertices.size() / ShadowMesh::kShadowVertexFloats;
        ASSERT_EQ((vertices - 1) % 2, 0u) << "the centre, then an inner and an outer corner on each spoke";
        const size_t sides = (vertices - 1) / 2;
        // Three triangles of three indices make 9 a side, so 8 sides would give 17 vertices and 72
        // indices.
        EXPECT_EQ(mesh.indices.size(), sides * 9)
            << "a triangle from the centre and two across the ring a side";
        EXPECT_NEAR(mesh.vertices[3], s.alpha, 1e-6f) << "solid at the centre";
        for (size_t k = 0; k < sides; ++k) {
            // Skips the centre, then takes the pair of spoke k. The four floats are x, y, z and
            // alpha.
            const float* inner = &mesh.vertices[(1 + 2 * k) * 4];
            const float* outer = inner + 4;
            EXPECT_NEAR(inner[3], s.alpha, 1e-4f);
            EXPECT_NEAR(outer[3], 0.0f, 1e-4f) << "faded out past the rim";
            // On screen the ring is about a pixel wide, and the rim lies in it.
            auto pixel = [&](const float* v) {
                // Dividing by w gives -1 to 1 across the screen, and half of 1080 by 2340 turns
                // that into pixels. The offset to the screen's corner is left out because only
                // differences are measured.
                const engine::Vector4 c = viewProjection * engine::Vector4(v[0], v[1], v[2], 1.0f);
                return engine::Vector2(c.x / c.w * 540.0f, c.y / c.w * 1170.0f);
            };
            const float ring = (pixel(outer) - pixel(inner)).magnitude();
            EXPECT_GT(ring, 0.5f);
            EXPECT_LT(ring, 2.0f);
            // Dividing by the half sizes turns the ellipse into a unit circle, so the rim is at
            // exactly 1 whatever the shadow's shape. The y of the half size runs along the world's
            // z.
            const float rInner = std::hypot(inner[0] / s.halfSize.x, inner[2] / s.halfSize.y);
            const float rOuter = std::hypot(outer[0] / s.halfSize.x, outer[2] / s.halfSize.y);
            EXPECT_LT(rInner, 1.0f);
            EXPECT_GT(rOuter, 1.0f);
        }
        sizes[i] = sides;
    }
    EXPECT_GE(sizes[0], 8u);
    EXPECT_GT(sizes[1], 2 * sizes[0]) << "a shadow large on screen needs more sides to look round";

    mesh.Build({small, large}, viewProjection, 1080, 2340);
    // The second shadow's indices must be shifted by the first's vertex count. With 8 sides in the
    // first, index 72 would have to name vertex 17.
    const size_t smallVertices = 1 + 2 * sizes[0];
    EXPECT_EQ(mesh.indices.front(), 0u) << "the shadows in their order: the first's triangles first";
    EXPECT_EQ(mesh.indices[sizes[0] * 9], smallVertices) << "then the second's, from its own centre";
}

}  // namespace
