#pragma once
// What a front end draws this frame, gathered from the scene: every drawn shape with its world
// matrix and look, opaque ones apart from blended ones, the pictures standing in the world, and the
// light. Plain data: drawing it needs
// nothing else from the engine.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/resources/Sprite.h"

namespace engine {

class Engine;

struct DrawItem {
    ShapeKind shape = ShapeKind::Box;
    // Maps the unit shape (size 1, centred on the origin) into the world.
    Matrix4x4 shapeToWorld = Matrix4x4::identity();
    Color color;
    Color emission;
};

struct DrawSprite {
    // Maps the unit quad (-0.5..0.5 in x and y, facing -z) into the world.
    Matrix4x4 quadToWorld = Matrix4x4::identity();
    std::shared_ptr<const Sprite> sprite;
    Color tint;
};

struct DrawLight {
    // The direction the light travels in.
    Vector3 direction = Vector3(0.3f, -1.0f, 0.5f).normalized();
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient = Color(0.35f, 0.38f, 0.45f, 1.0f);
};

struct DrawList {
    // A shape without a material is drawn in this colour.
    static constexpr Color kDefaultColor = Color(0.8f, 0.8f, 0.8f, 1.0f);

    std::vector<DrawItem> opaque;
    // Translucent materials, to draw after the opaque ones, sorted by the front end's camera.
    std::vector<DrawItem> blended;
    // Sprite renderers with a sprite, blended by their tint's alpha, in scene order.
    std::vector<DrawSprite> sprites;
    // The first drawn light of the scene, or a soft default sun when there is none.
    DrawLight light;

    // The active scene's drawn shapes (active objects, enabled and visible renderers) in scene order.
    static DrawList Gather(const Engine& engine);
};

}  // namespace engine
