/*
 * Registers the shape kinds and fields, and works out the shape's world size and the matrix that
 * places it.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_ENUM(ShapeKind, {ShapeKind::Box, "Box"}, {ShapeKind::Sphere, "Sphere"},
                 {ShapeKind::Capsule, "Capsule"}, {ShapeKind::Cylinder, "Cylinder"},
                 {ShapeKind::Cone, "Cone"}, {ShapeKind::Plane, "Plane"})
VQ_REGISTER_COMPONENT(ShapeRenderer, base<Renderer>(), field(&ShapeRenderer::shape, "shape"),
                      field(&ShapeRenderer::size, "size"), field(&ShapeRenderer::center, "center"))

ShapeRenderer::~ShapeRenderer() = default;

Vector3 ShapeRenderer::WorldSize() const {
    return Vector3::Scale(size, transform()->lossyScale());
}

Matrix4x4 ShapeRenderer::ShapeToWorld() const {
    // Applied right to left: scaled, moved, then placed by the object. With size.x 2 and center.x
    // 1, x runs from 0 to 2 in object space.
    return transform()->localToWorldMatrix() * Matrix4x4::Translate(center) * Matrix4x4::Scale(size);
}

}  // namespace engine
