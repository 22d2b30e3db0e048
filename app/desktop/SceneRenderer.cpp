#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// Lit per vertex: the faces of boxes, planes and the flat ends of cylinders have one normal, so
// their colour is the same at every pixel, and the round shapes' meshes are fine enough that their
// shading reads the same; the pixels then only carry a colour. Each shape is an instance: its matrices,
// colour and emission come with it, so the shapes of a mesh go out in one draw.
const char* kLitVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec3 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uBackdrop;
out vec4 vColor;
void main() {
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float direct = max(dot(n, -uLightDir), 0.0);
    // Ambient where the sun does not reach, the sun's colour where it shines straight on, so a
    // surface facing the light shows its own colour; a little light from the sky above keeps the
    // shape of faces turned away.
    vec3 shade = uAmbient + 0.12 * (n.y * 0.5 + 0.5);
    vec3 c = aColor.rgb * mix(shade, uLightColor, direct) + aEmission;
    vColor = vec4(min(c, vec3(1.0)), aColor.a);
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
    // The backdrop lies at the far end of the depth range: drawn after the shapes, it fills only the
    // pixels they left empty, as if drawn under them.
    if (uBackdrop > 0.5) gl_Position.z = gl_Position.w;
}
)";

const char* kLitFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Blob shadows come as one mesh (ShadowMesh): the fade of their rims is in the vertices' alphas,
// so the fragment shader only passes the colour on, and with nothing discarded a software renderer
// tests the stencil before shading.
const char* kShadowVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in float aAlpha;
uniform mat4 uViewProjection;
out float vAlpha;
void main() {
    vAlpha = aAlpha;
    gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

const char* kShadowFragment = R"(in float vAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0, 0.0, 0.0, vAlpha);
}
)";

// Floats per shape instance: model matrix, normal matrix (3 x 3), colour, emission.
constexpr size_t kInstanceFloats = 16 + 9 + 4 + 3;
constexpr GLuint kFirstInstanceAttribute = 2;
// A shadow's polygon has enough sides that its flats stray from the ellipse by at most about a
// quarter of a pixel, within these bounds.
constexpr int kMinShadowSides = 8, kMaxShadowSides = 128;
constexpr float kShadowStray = 0.25f;
constexpr float kPi = 3.14159265358979f;

engine::Vector3 Column(const engine::Matrix4x4& m, int c) {
    return {m(0, c), m(1, c), m(2, c)};
}
engine::Vector3 Origin(const engine::Matrix4x4& m) {
    return Column(m, 3);
}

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

// Flat shapes (tiles, planes, the arena's floor) are what shadows fall on and what stands hides.
bool LiesFlat(const engine::DrawItem& item, const engine::Vector3& lo, const engine::Vector3& hi) {
    const float width = std::max(hi.x - lo.x, hi.z - lo.z);
    return item.shape == engine::ShapeKind::Plane || hi.y - lo.y < kFlatShare * width;
}

int MeshKey(const engine::DrawItem& item) {
    const float width = Column(item.shapeToWorld, 0).magnitude();
    const float tall = Column(item.shapeToWorld, 1).magnitude();
    return ShapeMeshes::KeyOf(item.shape, width > 1e-6f ? tall / width : 1.0f);
}

// Points the instance attributes of the bound mesh at the instances from `first` on, in the bound
// array buffer (there is no base instance to draw from in OpenGL ES 3.0).
void PointInstances(size_t first) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const struct {
        GLint size;
        size_t offset;
    } attributes[] = {{4, 0}, {4, 4}, {4, 8}, {4, 12}, {3, 16}, {3, 19}, {3, 22}, {4, 25}, {3, 29}};
    GLuint index = kFirstInstanceAttribute;
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(
            index, a.size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>((first * kInstanceFloats + a.offset) * sizeof(float)));
        glVertexAttribDivisor(index, 1);
        ++index;
    }
}

// The default ground: a plane under the camera, in the ground's colour.
engine::DrawItem DefaultGround(const engine::Camera& camera) {
    const engine::Vector3 c = camera.transform()->position();
    engine::DrawItem ground;
    ground.shape = engine::ShapeKind::Plane;
    ground.shapeToWorld = engine::Matrix4x4::TRS({c.x, 0.0f, c.z}, engine::Quaternion::identity(),
                                                 {2.0f * kGroundExtent, 1.0f, 2.0f * kGroundExtent});
    ground.color = kGround;
    ground.emission = engine::Color::black();
    return ground;
}

// The colour the lit shader gives a face turned straight up: the same at every pixel of a plane.
engine::Color UpFacingColor(const engine::Color& color, const engine::DrawLight& light) {
    const float direct = std::max(-light.direction.normalized().y, 0.0f);
    const float sky = 0.12f;  // the shader's light from the sky above, all of it on a face turned up
    auto channel = [&](float base, float ambient, float sun) {
        const float shade = ambient + sky;
        return std::min(base * (shade + (sun * light.intensity - shade) * direct), 1.0f);
    };
    return {channel(color.r, light.ambient.r, light.color.r),
            channel(color.g, light.ambient.g, light.color.g),
            channel(color.b, light.ambient.b, light.color.b), 1.0f};
}

}  // namespace

bool GroundFillsView(const engine::Matrix4x4& viewProjection, engine::Vector3 centre, float extent) {
    const engine::Matrix4x4 clipToWorld = viewProjection.inverse();
    auto world = [&](float x, float y, float z) {
        const engine::Vector4 p = clipToWorld * engine::Vector4(x, y, z, 1.0f);
        return engine::Vector3(p.x, p.y, p.z) / p.w;
    };
    // What the plane covers on screen is convex (a convex piece of a plane in front of the eye, seen
    // in perspective), so it covers the view when it is under each of the view's corners.
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f}) {
            const engine::Vector3 a = world(x, y, -1.0f), b = world(x, y, 1.0f);
            // Rays that do not go down meet only the plane's back, which is culled, or none of it.
            if (b.y >= a.y - 1e-9f) return false;
            const float t = -a.y / (b.y - a.y);
            const engine::Vector3 hit = a + (b - a) * t;
            // The ground's shader puts it at the far end of the depth range, so neither clipping
            // plane cuts it: only what lies behind the eye is not drawn.
            if ((viewProjection * engine::Vector4(hit.x, hit.y, hit.z, 1.0f)).w <= 0.0f) return false;
            if (std::abs(hit.x - centre.x) > extent || std::abs(hit.z - centre.z) > extent) return false;
        }
    return true;
}

std::vector<size_t> OpaqueDrawOrder(const std::vector<engine::DrawItem>& items,
                                    const engine::Matrix4x4& view) {
    struct Entry {
        bool flat;
        int key;
        float distance;  // ahead of the camera
        size_t index;
        size_t group = 0;
    };
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Vector3 lo, hi;
        WorldBounds(items[i], lo, hi);
        entries.push_back(
            {LiesFlat(items[i], lo, hi), MeshKey(items[i]), -view.MultiplyPoint3x4((lo + hi) * 0.5f).z, i});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.flat != b.flat ? !a.flat : a.distance < b.distance;
    });
    // Meshes numbered as first met, so a mesh's place is that of its nearest shape.
    std::vector<std::pair<bool, int>> groups;
    for (Entry& e : entries) {
        const auto it = std::find(groups.begin(), groups.end(), std::pair{e.flat, e.key});
        e.group = static_cast<size_t>(it - groups.begin());
        if (it == groups.end()) groups.emplace_back(e.flat, e.key);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.group < b.group; });
    std::vector<size_t> order;
    order.reserve(entries.size());
    for (const Entry& e : entries) order.push_back(e.index);
    return order;
}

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
    // Flat shapes are what shadows fall on; the others cast them.
    std::vector<bool> flat(items.size());
    for (size_t i = 0; i < items.size(); ++i) flat[i] = LiesFlat(items[i], boxes[i].lo, boxes[i].hi);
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

void ShadowMesh::Build(const std::vector<BlobShadow>& shadows, const engine::Matrix4x4& viewProjection,
                       int width, int height) {
    vertices.clear();
    indices.clear();
    const float halfWidth = 0.5f * static_cast<float>(width), halfHeight = 0.5f * static_cast<float>(height);
    auto onScreen = [&](engine::Vector3 p) {
        const engine::Vector4 c = viewProjection * engine::Vector4(p.x, p.y, p.z, 1.0f);
        const float w = std::max(c.w, 1e-4f);
        return engine::Vector2(c.x / w * halfWidth, c.y / w * halfHeight);
    };
    for (const BlobShadow& s : shadows) {
        const engine::Vector3 axisX(s.halfSize.x, 0.0f, 0.0f), axisZ(0.0f, 0.0f, s.halfSize.y);
        const engine::Vector2 centre = onScreen(s.centre);
        const float radius = std::max((onScreen(s.centre + axisX) - centre).magnitude(),
                                      (onScreen(s.centre + axisZ) - centre).magnitude());
        // Corners a little outside the ellipse and sides' middles a little inside it: each side
        // strays by half of 1 - cos(half its angle) of the radius.
        int sides = kMinShadowSides;
        if (radius > 2.0f * kShadowStray)
            sides =
                std::clamp(static_cast<int>(std::ceil(kPi / std::acos(1.0f - 2.0f * kShadowStray / radius))),
                           kMinShadowSides, kMaxShadowSides);
        const float chord = 0.5f + 0.5f / std::cos(kPi / static_cast<float>(sides));
        const uint32_t first = static_cast<uint32_t>(vertices.size() / kShadowVertexFloats);
        auto vertex = [&](engine::Vector3 p, float alpha) {
            vertices.insert(vertices.end(), {p.x, p.y, p.z, alpha});
        };
        // The centre, then an inner and an outer corner on each spoke: the fade, over the width of
        // a pixel in the shadow's radius (summed over the screen's axes, as a fragment's fwidth
        // measures it), is centred on the rim.
        float centreAlpha = s.alpha;
        vertex(s.centre, s.alpha);
        for (int k = 0; k < sides; ++k) {
            const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
            const engine::Vector3 spoke = axisX * std::cos(angle) + axisZ * std::sin(angle);
            const engine::Vector2 perRadius =
                (onScreen(s.centre + spoke * 1.02f) - onScreen(s.centre + spoke)) / 0.02f;
            const float lengthSquared = std::max(perRadius.sqrMagnitude(), 1e-8f);
            const float edge =
                std::clamp((std::abs(perRadius.x) + std::abs(perRadius.y)) / lengthSquared, 1e-4f, 2.0f);
            const float inner = std::max(1.0f - 0.5f * edge, 0.0f), outer = 1.0f + 0.5f * edge;
            auto fade = [&](float r) { return s.alpha * std::clamp((1.0f - r) / edge + 0.5f, 0.0f, 1.0f); };
            centreAlpha = std::min(centreAlpha, fade(0.0f));
            vertex(s.centre + spoke * (inner * chord), fade(inner));
            vertex(s.centre + spoke * (outer * chord), fade(outer));
        }
        // A shadow smaller than its fade is pale all through.
        vertices[first * kShadowVertexFloats + 3] = centreAlpha;
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            const uint32_t next = (k + 1) % static_cast<uint32_t>(sides);
            const uint32_t in = first + 1 + 2 * k, out = in + 1;
            const uint32_t nextIn = first + 1 + 2 * next, nextOut = nextIn + 1;
            indices.insert(indices.end(), {first, in, nextIn, in, out, nextOut, in, nextOut, nextIn});
        }
    }
}

SceneRenderer::~SceneRenderer() {
    if (_instances) glDeleteBuffers(1, &_instances);
    if (_shadowVertices) glDeleteBuffers(1, &_shadowVertices);
    if (_shadowIndices) glDeleteBuffers(1, &_shadowIndices);
    if (_shadowVao) glDeleteVertexArrays(1, &_shadowVao);
}

bool SceneRenderer::Init() {
    if (!_lit.Build("scene", kLitVertex, kLitFragment)) return false;
    _uViewProjection = _lit.Uniform("uViewProjection");
    _uLightDir = _lit.Uniform("uLightDir");
    _uLightColor = _lit.Uniform("uLightColor");
    _uAmbient = _lit.Uniform("uAmbient");
    _uBackdrop = _lit.Uniform("uBackdrop");
    if (!_shadow.Build("shadow", kShadowVertex, kShadowFragment)) return false;
    _uShadowViewProjection = _shadow.Uniform("uViewProjection");
    glGenBuffers(1, &_instances);
    glGenBuffers(1, &_shadowVertices);
    glGenBuffers(1, &_shadowIndices);
    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _shadowIndices);
    const GLsizei stride = ShadowMesh::kShadowVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

bool SceneRenderer::Render(engine::Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    engine::Camera* camera = engine::Camera::main(engine);
    engine::DrawList list;
    std::optional<engine::DrawItem> ground;
    engine::Color clear = kSky;
    if (camera) {
        _viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        list = engine::DrawList::Gather(engine);
        const bool authoredGround =
            std::any_of(list.opaque.begin(), list.opaque.end(),
                        [](const engine::DrawItem& i) { return i.shape == engine::ShapeKind::Plane; });
        if (!authoredGround) ground = DefaultGround(*camera);
        // A plane lit alike at every pixel: when it fills the view, clearing to its colour paints the
        // pixels the shapes leave as drawing it would, at a small part of the cost.
        if (ground && GroundFillsView(_viewProjection, Origin(ground->shapeToWorld), kGroundExtent)) {
            clear = UpFacingColor(ground->color, list.light);
            ground.reset();
        }
    }
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    // The stencil is the shadows' and starts the frame cleared with the depth it shares a buffer
    // with: cleared alone, later, a software renderer would rewrite every pixel's depth to keep it.
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!camera) return false;
    const engine::Matrix4x4 view = camera->worldToCameraMatrix();

    DrawShapes(list.opaque, OpaqueDrawOrder(list.opaque, view), list.light, Pass::Opaque);
    if (ground) DrawGround(*ground, list.light);
    DrawShadows(FindBlobShadows(list.opaque), width, height);

    // Far to near, so each blends over what lies behind it.
    std::stable_sort(list.blended.begin(), list.blended.end(),
                     [&](const engine::DrawItem& a, const engine::DrawItem& b) {
                         return view.MultiplyPoint3x4(Origin(a.shapeToWorld)).z <
                                view.MultiplyPoint3x4(Origin(b.shapeToWorld)).z;
                     });
    DrawShapes(list.blended, {}, list.light, Pass::Blended);
    DrawSprites(list.sprites, *camera);
    DrawParticles(engine, *camera);
    return true;
}

void SceneRenderer::DrawShapes(const std::vector<engine::DrawItem>& items, const std::vector<size_t>& order,
                               const engine::DrawLight& light, Pass pass) {
    const bool blended = pass == Pass::Blended;
    if (items.empty()) return;
    const size_t count = order.empty() ? items.size() : order.size();
    std::vector<int> keys(count);
    _instanceData.resize(count * kInstanceFloats);
    for (size_t i = 0; i < count; ++i) {
        const engine::DrawItem& item = items[order.empty() ? i : order[i]];
        keys[i] = MeshKey(item);
        float* out = &_instanceData[i * kInstanceFloats];
        std::copy(item.shapeToWorld.m, item.shapeToWorld.m + 16, out);
        // The normal matrix's columns are the rows of the inverse.
        const engine::Matrix4x4 inverse = item.shapeToWorld.inverse();
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) out[16 + c * 3 + r] = inverse(c, r);
        const engine::Color& color = item.color;
        const float alpha = blended ? color.a : 1.0f;
        const float tail[] = {color.r,         color.g,         color.b,        alpha,
                              item.emission.r, item.emission.g, item.emission.b};
        std::copy(std::begin(tail), std::end(tail), out + 25);
    }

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
    glUniform1f(_uBackdrop, pass == Pass::Backdrop ? 1.0f : 0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)),
                 _instanceData.data(), GL_STREAM_DRAW);
    // Runs of one mesh go out together; in a blended pass only neighbours, so the order holds.
    for (size_t first = 0; first < count;) {
        size_t last = first + 1;
        while (last < count && keys[last] == keys[first]) ++last;
        const GLsizei indices = _meshes.Bind(keys[first]);
        glBindBuffer(GL_ARRAY_BUFFER, _instances);  // a mesh made just now bound its own
        PointInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(last - first));
        first = last;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void SceneRenderer::DrawGround(const engine::DrawItem& ground, const engine::DrawLight& light) {
    // A backdrop under everything: it leaves the depth buffer alone, so an authored ground lying at
    // the same height covers it instead of fighting it.
    DrawShapes({ground}, {}, light, Pass::Backdrop);
}

void SceneRenderer::DrawShadows(const std::vector<BlobShadow>& shadows, int width, int height) {
    if (shadows.empty()) return;
    _shadowMesh.Build(shadows, _viewProjection, width, height);
    _shadow.Use();
    glUniformMatrix4fv(_uShadowViewProjection, 1, GL_FALSE, _viewProjection.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Each pixel is darkened once, by the first shadow that reaches it: where the shadows of one
    // caster's parts (body, head, legs) overlap, the ground does not darken twice. Pulled towards
    // the camera so that far away they do not fight the surface they lie on.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_shadowMesh.vertices.size() * sizeof(float)),
                 _shadowMesh.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_shadowMesh.indices.size() * sizeof(uint32_t)),
                 _shadowMesh.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_shadowMesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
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
