#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"

namespace velquin::desktop {
namespace {

const engine::Color kSky(0.53f, 0.75f, 0.86f, 1.0f);
const engine::Color kGround(0.42f, 0.60f, 0.34f, 1.0f);
// Half the side of the default ground, in world units, centred under the camera.
constexpr float kGroundExtent = 400.0f;
// Shadows float this far over their surface so they never fight it for depth.
constexpr float kShadowLift = 0.003f;
constexpr float kShadowAlpha = 0.32f;
// Height over its surface at which a shadow has faded out.
constexpr float kShadowFadeHeight = 4.0f;
// Shapes flatter than this share of their width lie on their surface and cast no shadow.
constexpr float kFlatShare = 0.15f;
// Shapes scaled down to nothing (items popping in) cast nothing.
constexpr float kTiny = 1e-3f;

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uNormal;
out vec3 vNormal;
void main() {
    vNormal = mat3(uNormal) * aNormal;
    gl_Position = uViewProjection * (uModel * vec4(aPos, 1.0));
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float direct = max(dot(n, -uLightDir), 0.0);
    // Ambient where the sun does not reach, the sun's colour where it shines straight on, so a
    // surface facing the light shows its own colour; a little light from the sky above keeps the
    // shape of faces turned away.
    vec3 shade = uAmbient + 0.12 * (n.y * 0.5 + 0.5);
    vec3 c = uColor.rgb * mix(shade, uLightColor, direct) + uEmission;
    fragColor = vec4(min(c, vec3(1.0)), uColor.a);
}
)";

engine::Vector3 Column(const engine::Matrix4x4& m, int c) { return {m(0, c), m(1, c), m(2, c)}; }
engine::Vector3 Origin(const engine::Matrix4x4& m) { return Column(m, 3); }

// The world box of a unit shape under `m` (a plane has no thickness).
void WorldBounds(const engine::DrawItem& item, engine::Vector3& lo, engine::Vector3& hi) {
    const engine::Matrix4x4& m = item.shapeToWorld;
    const engine::Vector3 o = Origin(m);
    engine::Vector3 e;
    for (int c = 0; c < 3; ++c) {
        if (c == 1 && item.shape == engine::ShapeKind::Plane) continue;
        const engine::Vector3 col = Column(m, c) * 0.5f;
        e.x += std::abs(col.x);
        e.y += std::abs(col.y);
        e.z += std::abs(col.z);
    }
    lo = o - e;
    hi = o + e;
}

}  // namespace

std::vector<BlobShadow> FindBlobShadows(const std::vector<engine::DrawItem>& items) {
    struct Box {
        engine::Vector3 lo, hi;
    };
    std::vector<Box> boxes;
    boxes.reserve(items.size());
    for (const engine::DrawItem& item : items) {
        Box b;
        WorldBounds(item, b.lo, b.hi);
        boxes.push_back(b);
    }
    // Flat shapes (tiles, planes, the arena's floor) are what shadows fall on; the others cast them.
    std::vector<bool> flat(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Box& b = boxes[i];
        const float width = std::max(b.hi.x - b.lo.x, b.hi.z - b.lo.z);
        flat[i] = items[i].shape == engine::ShapeKind::Plane || b.hi.y - b.lo.y < kFlatShare * width;
    }
    std::vector<BlobShadow> shadows;
    for (size_t i = 0; i < items.size(); ++i) {
        const Box& b = boxes[i];
        const float width = std::max(b.hi.x - b.lo.x, b.hi.z - b.lo.z);
        if (flat[i] || width < kTiny) continue;
        const engine::Vector3 centre = (b.lo + b.hi) * 0.5f;
        // The highest flat top under the shape's centre that is not above its bottom, or the ground:
        // a dinosaur's head casts on the floor, not on its own back.
        float surface = 0.0f;
        for (size_t k = 0; k < boxes.size(); ++k) {
            const Box& o = boxes[k];
            if (!flat[k] || o.hi.y > b.lo.y + 1e-3f || o.hi.y <= surface) continue;
            if (centre.x < o.lo.x || centre.x > o.hi.x || centre.z < o.lo.z || centre.z > o.hi.z) continue;
            surface = o.hi.y;
        }
        const float height = std::max(0.0f, b.lo.y - surface);
        if (b.lo.y < surface - 1e-3f || height >= kShadowFadeHeight) continue;
        const float fade = 1.0f - height / kShadowFadeHeight;
        // A shadow spreads a little and pales as its caster rises.
        const float spread = 0.55f * (1.0f + 0.25f * height);
        shadows.push_back({{centre.x, surface + kShadowLift, centre.z},
                           {spread * (b.hi.x - b.lo.x), spread * (b.hi.z - b.lo.z)},
                           kShadowAlpha * fade});
    }
    return shadows;
}

bool SceneRenderer::Init() {
    if (!_lit.Build("scene", kLitVertex, kLitFragment)) return false;
    _uViewProjection = _lit.Uniform("uViewProjection");
    _uModel = _lit.Uniform("uModel");
    _uNormal = _lit.Uniform("uNormal");
    _uColor = _lit.Uniform("uColor");
    _uEmission = _lit.Uniform("uEmission");
    _uLightDir = _lit.Uniform("uLightDir");
    _uLightColor = _lit.Uniform("uLightColor");
    _uAmbient = _lit.Uniform("uAmbient");
    return true;
}

bool SceneRenderer::Render(engine::Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera* camera = engine::Camera::main(engine);
    if (!camera) return false;
    _viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    engine::DrawList list = engine::DrawList::Gather(engine);

    const bool authoredGround = std::any_of(list.opaque.begin(), list.opaque.end(),
                                            [](const engine::DrawItem& i) { return i.shape == engine::ShapeKind::Plane; });
    if (!authoredGround) DrawGround(*camera, list.light);
    DrawShapes(list.opaque, list.light, Pass::Opaque);
    DrawShadows(FindBlobShadows(list.opaque));

    // Far to near, so each blends over what lies behind it.
    const engine::Matrix4x4 view = camera->worldToCameraMatrix();
    std::stable_sort(list.blended.begin(), list.blended.end(), [&](const engine::DrawItem& a, const engine::DrawItem& b) {
        return view.MultiplyPoint3x4(Origin(a.shapeToWorld)).z < view.MultiplyPoint3x4(Origin(b.shapeToWorld)).z;
    });
    DrawShapes(list.blended, list.light, Pass::Blended);
    DrawSprites(list.sprites, *camera);
    DrawParticles(engine, *camera);
    return true;
}

void SceneRenderer::DrawShapes(const std::vector<engine::DrawItem>& items, const engine::DrawLight& light,
                               Pass pass) {
    const bool blended = pass == Pass::Blended;
    if (items.empty()) return;
    _lit.Use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Back faces are culled: only the near side of a translucent shape blends, and planes show only
    // their upper face. Meshes wind counter-clockwise seen from outside, but the world is left-handed
    // (+z forward) and the view mirrors it into OpenGL's space, so their front faces arrive clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(pass == Pass::Opaque ? GL_TRUE : GL_FALSE);
    }
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, _viewProjection.m);
    const engine::Vector3 dir = light.direction.normalized();
    glUniform3f(_uLightDir, dir.x, dir.y, dir.z);
    glUniform3f(_uLightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(_uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
    for (const engine::DrawItem& item : items) {
        const engine::Matrix4x4& m = item.shapeToWorld;
        const float width = Column(m, 0).magnitude();
        const float tall = Column(m, 1).magnitude();
        const GLsizei count = _meshes.Bind(item.shape, width > 1e-6f ? tall / width : 1.0f);
        const engine::Matrix4x4 normal = m.inverse().transpose();
        glUniformMatrix4fv(_uModel, 1, GL_FALSE, m.m);
        glUniformMatrix4fv(_uNormal, 1, GL_FALSE, normal.m);
        glUniform4f(_uColor, item.color.r, item.color.g, item.color.b, blended ? item.color.a : 1.0f);
        glUniform3f(_uEmission, item.emission.r, item.emission.g, item.emission.b);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void SceneRenderer::DrawGround(const engine::Camera& camera, const engine::DrawLight& light) {
    const engine::Vector3 c = camera.transform()->position();
    engine::DrawItem ground;
    ground.shape = engine::ShapeKind::Plane;
    ground.shapeToWorld = engine::Matrix4x4::TRS({c.x, 0.0f, c.z}, engine::Quaternion::identity(),
                                                 {2.0f * kGroundExtent, 1.0f, 2.0f * kGroundExtent});
    ground.color = kGround;
    ground.emission = engine::Color::black();
    // A backdrop under everything: it leaves the depth buffer alone, so an authored ground lying at
    // the same height covers it instead of fighting it.
    DrawShapes({ground}, light, Pass::Backdrop);
}

void SceneRenderer::DrawShadows(const std::vector<BlobShadow>& shadows) {
    if (shadows.empty()) return;
    _batch.Begin(_viewProjection, true);
    glDepthMask(GL_FALSE);
    // Each pixel is darkened once: where the shadows of one caster's parts (body, head, legs)
    // overlap, the ground does not darken twice. Pulled towards the camera so that far away they
    // do not fight the surface they lie on.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    _batch.SetTexture(_batch.whiteTexture());
    QuadStyle disc;
    disc.shape = QuadShape::Ellipse;
    for (const BlobShadow& s : shadows) {
        const engine::Vector3& p = s.centre;
        const engine::Vector3 corners[4] = {{p.x - s.halfSize.x, p.y, p.z - s.halfSize.y},
                                            {p.x + s.halfSize.x, p.y, p.z - s.halfSize.y},
                                            {p.x + s.halfSize.x, p.y, p.z + s.halfSize.y},
                                            {p.x - s.halfSize.x, p.y, p.z + s.halfSize.y}};
        _batch.Quad(corners, {0, 0}, {1, 1}, {0.0f, 0.0f, 0.0f, s.alpha}, disc);
    }
    _batch.End();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawSprites(std::vector<engine::DrawSprite>& sprites, const engine::Camera& camera) {
    if (sprites.empty()) return;
    // Far to near like the blended shapes; they test depth, so what stands in front hides them,
    // but write none, so a picture's clear corners do not cut into what is drawn after it.
    const engine::Matrix4x4 view = camera.worldToCameraMatrix();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [&](const engine::DrawSprite& a, const engine::DrawSprite& b) {
                         return view.MultiplyPoint3x4(Origin(a.quadToWorld)).z <
                                view.MultiplyPoint3x4(Origin(b.quadToWorld)).z;
                     });
    _batch.Begin(_viewProjection, true);
    glDepthMask(GL_FALSE);
    for (const engine::DrawSprite& s : sprites) {
        const engine::Matrix4x4& m = s.quadToWorld;
        const engine::Vector3 corners[4] = {
            m.MultiplyPoint3x4({-0.5f, -0.5f, 0.0f}), m.MultiplyPoint3x4({0.5f, -0.5f, 0.0f}),
            m.MultiplyPoint3x4({0.5f, 0.5f, 0.0f}), m.MultiplyPoint3x4({-0.5f, 0.5f, 0.0f})};
        QuadStyle style;
        engine::Color color = s.tint;
        if (s.sprite->shape() == engine::SpriteShape::Image) {
            _batch.SetTexture(_textures.Image(s.sprite->imageFile()));
        } else {
            _batch.SetTexture(_batch.whiteTexture());
            if (s.sprite->shape() == engine::SpriteShape::Circle) style.shape = QuadShape::Ellipse;
            const engine::Color own = s.sprite->color();
            color = {color.r * own.r, color.g * own.g, color.b * own.b, color.a * own.a};
        }
        // Texture rows are stored top first: the quad's top edge takes v = 0.
        _batch.Quad(corners, {0.0f, 1.0f}, {1.0f, 0.0f}, color, style);
    }
    _batch.End();
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawParticles(engine::Engine& engine, const engine::Camera& camera) {
    _particles.clear();
    for (const engine::ParticleEffect* effect : engine.FindObjectsOfType<engine::ParticleEffect>())
        if (effect->enabled()) effect->Sample(_particles);
    if (_particles.empty()) return;
    const engine::Vector3 right = camera.transform()->right();
    const engine::Vector3 up = camera.transform()->up();
    const engine::Matrix4x4 view = camera.worldToCameraMatrix();
    std::stable_sort(_particles.begin(), _particles.end(), [&](const auto& a, const auto& b) {
        return view.MultiplyPoint3x4(a.position).z < view.MultiplyPoint3x4(b.position).z;
    });
    _batch.Begin(_viewProjection, true);
    glDepthMask(GL_FALSE);
    _batch.SetTexture(_batch.whiteTexture());
    QuadStyle disc;
    disc.shape = QuadShape::Ellipse;
    for (const auto& p : _particles) {
        const engine::Vector3 r = right * (0.5f * p.size), u = up * (0.5f * p.size);
        const engine::Vector3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                            p.position - r + u};
        _batch.Quad(corners, {0, 0}, {1, 1}, p.color, disc);
    }
    _batch.End();
    glDepthMask(GL_TRUE);
}

}  // namespace velquin::desktop
