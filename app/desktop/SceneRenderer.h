#pragma once
// Draws the 3D scene from the main camera: the sky, a ground when the scene has none, the shapes of
// the render data lit by its directional light and ambient, soft blob shadows under what stands on
// something, translucent shapes blended far to near, pictures standing in the world (sprite
// renderers) and particle effects as camera-facing discs.
// Shapes sharing a mesh go out as one instanced draw, opaque ones near to far so that a software
// renderer's depth test spares it the pixels hidden behind them.
#include <cstdint>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/QuadBatch.h"
#include "app/desktop/ShapeMeshes.h"
#include "app/desktop/TextureCache.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace velquin::desktop {

// Where a blob shadow falls: on the ground (y = 0) or on the top of what is under the shape.
struct BlobShadow {
    engine::Vector3 centre;  // on the surface, slightly above it
    engine::Vector2 halfSize;
    float alpha = 0.0f;
};

// The shadows of a frame's opaque shapes. Flat shapes lying on something (tiles, planes) cast none.
std::vector<BlobShadow> FindBlobShadows(const std::vector<engine::DrawItem>& items);

// The blob shadows of a frame as one mesh of triangles, in the shadows' order: each an ellipse lying
// flat, solid inside, its alpha fading to nothing over about a pixel of the screen across a thin
// ring round its rim, with as many sides as its size on screen needs to look round.
struct ShadowMesh {
    // Per vertex: world position, alpha.
    static constexpr size_t kShadowVertexFloats = 4;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    // `width` x `height`: the pixels of the viewport.
    void Build(const std::vector<BlobShadow>& shadows, const engine::Matrix4x4& viewProjection, int width,
               int height);
};

// The order opaque shapes are drawn in, as indices into `items`: shapes that stand (which hide
// most) before flat ones (floors and tiles, which lie behind what stands on them); within each, a
// mesh's shapes together, meshes by their nearest shape, and each mesh's shapes near to far. `view`
// is the camera's world-to-camera matrix (looking down -z).
std::vector<size_t> OpaqueDrawOrder(const std::vector<engine::DrawItem>& items,
                                    const engine::Matrix4x4& view);

// Whether the default ground, a plane at y = 0 of half side `extent` round `centre` drawn to the
// horizon, covers every pixel of a camera with `viewProjection`: then no sky shows, and the frame is
// cleared to the ground's colour instead of drawing it over the pixels the shapes left.
bool GroundFillsView(const engine::Matrix4x4& viewProjection, engine::Vector3 centre, float extent);

class SceneRenderer {
public:
    SceneRenderer(QuadBatch& batch, TextureCache& textures) : _batch(batch), _textures(textures) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders; false when they do not build.
    bool Init();
    // Draws the scene; false when there is no main camera (only the sky is drawn then).
    bool Render(engine::Engine& engine, int width, int height);
    // The camera's projection times its view, from the last Render.
    const engine::Matrix4x4& viewProjection() const { return _viewProjection; }

private:
    // Opaque shapes write depth; blended ones blend over what is drawn; the backdrop writes no depth.
    enum class Pass { Opaque, Blended, Backdrop };
    // Draws `items` in the order given by `order` (all of them, in turn, when it is empty).
    void DrawShapes(const std::vector<engine::DrawItem>& items, const std::vector<size_t>& order,
                    const engine::DrawLight& light, Pass pass);
    // The default ground, where there is no authored one: a backdrop under everything, or only its
    // colour when it fills the view (the frame was cleared to it).
    void DrawGround(const engine::DrawItem& ground, const engine::DrawLight& light);
    // `width` x `height`: the pixels of the viewport.
    void DrawShadows(const std::vector<BlobShadow>& shadows, int width, int height);
    void DrawSprites(std::vector<engine::DrawSprite>& sprites, const engine::Camera& camera);
    void DrawParticles(engine::Engine& engine, const engine::Camera& camera);

    QuadBatch& _batch;
    TextureCache& _textures;
    GlProgram _lit;
    GLint _uViewProjection = -1, _uLightDir = -1, _uLightColor = -1, _uAmbient = -1, _uBackdrop = -1;
    GlProgram _shadow;
    GLint _uShadowViewProjection = -1;
    GLuint _instances = 0, _shadowVao = 0, _shadowVertices = 0, _shadowIndices = 0;
    ShadowMesh _shadowMesh;
    std::vector<float> _instanceData;
    ShapeMeshes _meshes;
    engine::Matrix4x4 _viewProjection = engine::Matrix4x4::identity();
    std::vector<engine::ParticleEffect::Particle> _particles;
};

}  // namespace velquin::desktop
