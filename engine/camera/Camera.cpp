/*
 * Converts points between pixels, viewport and world by going through camera space, where +z is
 * forward. HalfExtents gives the size of the view to both directions, so WorldToViewportPoint and
 * ViewportToCameraSpace undo each other, except for points in a perspective camera's own plane.
 * The screen variants wrap the viewport ones and only scale by the pixel size. Nothing is cached:
 * each call reads the transform, the public fields and the engine's screen, so a change shows in
 * the next call.
 */
#include "engine/camera/Camera.h"
#include "engine/resources/Registration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace engine {

VQ_REGISTER_COMPONENT(Camera, field(&Camera::fieldOfView, "fieldOfView"),
                      field(&Camera::nearClipPlane, "nearClipPlane"),
                      field(&Camera::farClipPlane, "farClipPlane"),
                      field(&Camera::orthographic, "orthographic"),
                      field(&Camera::orthographicSize, "orthographicSize"), field(&Camera::depth, "depth"))

namespace {

// A degenerate screen (a minimised window reports 0) would make every conversion NaN.
int AtLeastOnePixel(int pixels) {
    return std::max(1, pixels);
}

}  // namespace

Camera* Camera::main(Engine& engine) {
    // Disabled cameras are passed over rather than ending the search, so a tagged but inactive
    // camera does not hide a usable one after it.
    for (GameObject* object : engine.FindGameObjectsWithTag(kMainCameraTag))
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(Engine& engine) {
    std::vector<Camera*> cameras = engine.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

int Camera::pixelWidth() const {
    const Engine* e = engine();
    // A camera without an engine falls back to the reference size, so its conversions still work.
    return AtLeastOnePixel(e ? e->screen().width : Screen::kReferenceWidth);
}

int Camera::pixelHeight() const {
    const Engine* e = engine();
    return AtLeastOnePixel(e ? e->screen().height : Screen::kReferenceHeight);
}

float Camera::aspect() const {
    // The casts keep the fraction (1920 x 1080 gives about 1.78, not 1), and the height is at
    // least one pixel, so this never divides by zero.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector2 Camera::HalfExtents() const {
    if (orthographic) return {orthographicSize * aspect(), orthographicSize};
    // Half the angle gives half the height at distance 1: 60 degrees gives tan(30) = 0.577.
    // Callers scale it by depth.
    const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::ViewportToCameraSpace(const Vector3& v) const {
    const Vector2 half = HalfExtents();
    const float ndcX = v.x * 2.0f - 1.0f;
    const float ndcY = v.y * 2.0f - 1.0f;
    // An orthographic view is equally wide at every depth, so z moves the point forward without
    // spreading it sideways.
    if (orthographic) return {ndcX * half.x, ndcY * half.y, v.z};
    return {ndcX * half.x * v.z, ndcY * half.y * v.z, v.z};
}

Ray Camera::ViewportPointToRay(Vector2 viewportPoint) const {
    const Transform* t = transform();
    const Vector3 nearPoint = ViewportToCameraSpace({viewportPoint.x, viewportPoint.y, nearClipPlane});
    // Orthographic rays are all parallel to forward. Perspective rays fan out from the camera's
    // position, so the point at depth 1 serves directly as the direction.
    const Vector3 direction =
        orthographic ? Vector3::forward() : ViewportToCameraSpace({viewportPoint.x, viewportPoint.y, 1.0f});
    return Ray(t->position() + t->rotation() * nearPoint, t->rotation() * direction);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector3 v = ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Transform* t = transform();
    // Undoes the translation before the rotation, the reverse of the order in
    // ViewportToWorldPoint.
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (worldPoint - t->position());
    const Vector2 half = HalfExtents();
    // A point in the camera's own plane has no perspective projection; it maps to the centre.
    const float scale = orthographic ? 1.0f : (std::fabs(local.z) < 1e-12f ? 0.0f : 1.0f / local.z);
    // With a 90 degree view and aspect 1, local (1, 0, 2) gives 1 * 0.5 / 1 = 0.5, hence viewport
    // x 0.75.
    const float ndcX = local.x * scale / half.x;
    const float ndcY = local.y * scale / half.y;
    // Behind a perspective camera the negative scale mirrors x and y, and the result can still
    // fall within 0..1, so callers must check the sign of z.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * ViewportToCameraSpace(viewportPoint);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    return {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    // The flip is applied last, after the inverse has brought the point into camera space, and
    // turns +z forward into -z forward.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const Vector2 half = HalfExtents();
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
}

}  // namespace engine
