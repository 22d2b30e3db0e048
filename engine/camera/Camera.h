#pragma once
// A rendering camera: projection settings, the main-camera lookup, and the conversions between
// screen pixels, the viewport and the world that picking relies on.
//
// The camera looks along its transform's forward (+z) with +y up. Screen points are in pixels of
// the engine's screen, origin at the bottom-left corner; viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right. The z of a screen or viewport point is the distance in
// world units in front of the camera, measured along its forward. The transform's scale is not used.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the vertical extent of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    // Cameras draw in increasing depth: a higher depth draws on top.
    float depth = 0.0f;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(Engine& engine);
    // Enabled cameras on active objects, by increasing depth (equal depths in scene order).
    static std::vector<Camera*> allCameras(Engine& engine);

    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the screen.
    float aspect() const;

    // Ray from the near plane through the screen point, along the view direction at that point.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    Ray ViewportPointToRay(Vector2 viewportPoint) const;
    // Screen pixels and the distance in front of the camera as z (negative behind the camera).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // The world point at the screen point, z world units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    // View space looks down -z (OpenGL convention), so the renderer can use these as they are.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

private:
    // Half extents of the view at one world unit in front (perspective) or of the whole view
    // (orthographic).
    Vector2 HalfExtents() const;
    // A viewport point with z in front of the camera, in camera space (+z forward).
    Vector3 ViewportToCameraSpace(const Vector3& viewportPoint) const;
};

}  // namespace engine
