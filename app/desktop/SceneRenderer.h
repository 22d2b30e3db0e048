#pragma once
// Draws the 3D scene from the main camera: the sky and a ground, and the flat pictures that lie in
// the world (the merge boards' tiles and items), nearest last so translucent ones blend over what is
// behind them.
#include <vector>

#include "app/desktop/QuadBatch.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace velquin::desktop {

class UiRenderer;

class SceneRenderer {
public:
    SceneRenderer(QuadBatch& batch, UiRenderer& ui) : _batch(batch), _ui(ui) {}

    // Builds the shaders; false when they do not build.
    bool Init();
    // Draws the scene; false when there is no main camera (only the sky is drawn then).
    bool Render(engine::Engine& engine, int width, int height);
    // The camera's projection times its view, from the last Render.
    const engine::Matrix4x4& viewProjection() const { return _viewProjection; }

private:
    void DrawGround(const engine::Camera& camera);
    void DrawFlatPictures(engine::Engine& engine, const engine::Camera& camera);

    QuadBatch& _batch;
    UiRenderer& _ui;
    engine::Matrix4x4 _viewProjection = engine::Matrix4x4::identity();
};

}  // namespace velquin::desktop
