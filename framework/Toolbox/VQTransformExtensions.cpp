/*
 * Writes fixed or partly changed values through the transform's setters. The two resets return the
 * transform they were given so calls can be chained. The axis setters read the whole local
 * position, replace one component and store it back, which leaves the other two as they were.
 */
#include "framework/Toolbox/VQTransformExtensions.h"

namespace Velquin {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

Transform& VQTransformExtensions::ResetLocalTransform(Transform& transform) {
    transform.SetLocalPosition(Vector3::zero());
    transform.SetLocalRotation(Quaternion::identity());
    transform.SetLocalScale(Vector3::one());
    return transform;
}

Transform& VQTransformExtensions::ResetWorldTransform(Transform& transform) {
    transform.SetPosition(Vector3::zero());
    transform.SetRotation(Quaternion::identity());
    // Scale is reset locally even here, so a scaled parent still affects the resulting world
    // scale.
    transform.SetLocalScale(Vector3::one());
    return transform;
}

void VQTransformExtensions::SetLocalX(Transform& transform, float value) {
    Vector3 p = transform.localPosition();
    p.x = value;
    transform.SetLocalPosition(p);
}

void VQTransformExtensions::SetLocalY(Transform& transform, float value) {
    Vector3 p = transform.localPosition();
    p.y = value;
    transform.SetLocalPosition(p);
}

void VQTransformExtensions::SetLocalZ(Transform& transform, float value) {
    Vector3 p = transform.localPosition();
    p.z = value;
    transform.SetLocalPosition(p);
}

}  // namespace Velquin
