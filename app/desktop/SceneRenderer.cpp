#include "app/desktop/SceneRenderer.h"

#include <algorithm>

#include "app/desktop/UiRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "merge/Objects/MergeVisual.h"

namespace velquin::desktop {
namespace {

const engine::Color kSky(0.53f, 0.75f, 0.86f, 1.0f);
const engine::Color kGround(0.47f, 0.66f, 0.38f, 1.0f);
// Half the side of the ground square, in world units, centred under the camera.
constexpr float kGroundExtent = 400.0f;
// Flat pictures float this far over the ground so they never fight it for depth.
constexpr float kLift = 0.004f;

}  // namespace

bool SceneRenderer::Init() { return true; }

bool SceneRenderer::Render(engine::Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return false;
    _viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    DrawGround(*camera);
    DrawFlatPictures(engine, *camera);
    return true;
}

void SceneRenderer::DrawGround(const engine::Camera& camera) {
    const engine::Vector3 c = camera.transform()->position();
    const float e = kGroundExtent;
    const engine::Vector3 corners[4] = {
        {c.x - e, 0.0f, c.z - e}, {c.x + e, 0.0f, c.z - e}, {c.x + e, 0.0f, c.z + e}, {c.x - e, 0.0f, c.z + e}};
    _batch.Begin(_viewProjection, true);
    _batch.SetTexture(_batch.whiteTexture());
    _batch.Quad(corners, {0, 0}, {1, 1}, kGround, {});
    _batch.End();
}

void SceneRenderer::DrawFlatPictures(engine::Engine& engine, const engine::Camera& camera) {
    struct Item {
        const Velquin::MergeVisual* visual;
        float depth;
    };
    std::vector<Item> items;
    const engine::Matrix4x4 view = camera.worldToCameraMatrix();
    for (const Velquin::MergeVisual* v : engine.FindObjectsOfType<Velquin::MergeVisual>()) {
        if (!v->enabled() || !v->sprite) continue;
        const engine::Vector3 p = view.MultiplyPoint3x4(v->transform()->position());
        items.push_back({v, p.z});
    }
    // View space looks down -z: the farthest has the most negative z and goes first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    _batch.Begin(_viewProjection, true);
    glDepthMask(GL_FALSE);
    for (const Item& item : items) {
        const engine::Matrix4x4 model = item.visual->transform()->localToWorldMatrix();
        const engine::Vector2 half = item.visual->size * 0.5f;
        const engine::Vector3 local[4] = {{-half.x, kLift, -half.y}, {half.x, kLift, -half.y}, {half.x, kLift, half.y},
                                          {-half.x, kLift, half.y}};
        engine::Vector3 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = model.MultiplyPoint3x4(local[i]);
        // Drawn through the interface's picture code, in the board's plane.
        const engine::Sprite& sprite = *item.visual->sprite;
        QuadStyle style;
        GLuint texture = _batch.whiteTexture();
        switch (sprite.shape()) {
            case engine::SpriteShape::Circle: style.shape = QuadShape::Ellipse; break;
            case engine::SpriteShape::RoundedRectangle:
                style.shape = QuadShape::RoundedRect;
                style.size = item.visual->size;
                style.cornerRadius = 0.2f * std::min(item.visual->size.x, item.visual->size.y);
                break;
            case engine::SpriteShape::Image: texture = _ui.ImageTexture(sprite); break;
            case engine::SpriteShape::Rectangle: break;
        }
        _batch.SetTexture(texture);
        _batch.Quad(corners, {0.0f, 1.0f}, {1.0f, 0.0f}, sprite.color(), style);
    }
    _batch.End();
    glDepthMask(GL_TRUE);
}

}  // namespace velquin::desktop
