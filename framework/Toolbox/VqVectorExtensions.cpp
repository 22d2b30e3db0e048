/*
 * Builds new vectors from arguments taken by value, so the caller's vector stays as it was and the
 * result must be used. A 2D y travels as a 3D z: (3, 5) becomes (3, 0, 5), and ToFlatVector2 gives
 * (3, 5) back, while any height in y is lost.
 */
#include "framework/Toolbox/VqVectorExtensions.h"

namespace Velquin {

using engine::Vector2;
using engine::Vector3;

Vector3 VqVectorExtensions::ToFlatVector3XZ(Vector2 vector) {
    return {vector.x, 0.0f, vector.y};
}
Vector2 VqVectorExtensions::ToFlatVector2(Vector3 vector) {
    return {vector.x, vector.z};
}
Vector3 VqVectorExtensions::ToFlattened(Vector3 vector) {
    return {vector.x, 0.0f, vector.z};
}

Vector3 VqVectorExtensions::SetX(Vector3 vector, float value) {
    return {value, vector.y, vector.z};
}
Vector3 VqVectorExtensions::SetY(Vector3 vector, float value) {
    return {vector.x, value, vector.z};
}
Vector3 VqVectorExtensions::SetZ(Vector3 vector, float value) {
    return {vector.x, vector.y, value};
}
Vector2 VqVectorExtensions::SetX(Vector2 vector, float value) {
    return {value, vector.y};
}
Vector2 VqVectorExtensions::SetY(Vector2 vector, float value) {
    return {vector.x, value};
}

}  // namespace Velquin
