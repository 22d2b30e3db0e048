#pragma once
// A simple solid drawn in the world: a box, sphere, capsule, cylinder, cone or plane of a given size
// in the object's own space, with the renderer's materials (the first slot paints it).
//
// `size` is the box the shape fills, centred on `center`:
//   Box       width x height x depth
//   Sphere    an ellipsoid touching the box's faces (a sphere when the three are equal)
//   Capsule   upright (+y): diameter x (and z), full height y including the round ends
//   Cylinder  upright: diameter x (and z), height y
//   Cone      upright: base of diameter x (and z) at the bottom, apex at the top, height y
//   Plane     flat, facing +y: x by z (y unused)
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Cone, Plane };

class ShapeRenderer : public Renderer {
public:
    ShapeRenderer() = default;
    ShapeRenderer(const ShapeRenderer&) = default;
    ~ShapeRenderer() override;

    ShapeKind shape = ShapeKind::Box;
    Vector3 size = Vector3::one();
    Vector3 center = Vector3::zero();

    // The size times the object's world scale, per axis.
    Vector3 WorldSize() const;
    // Maps the unit shape (the shape of size 1 centred on the origin) into the world.
    Matrix4x4 ShapeToWorld() const;
};

}  // namespace engine
