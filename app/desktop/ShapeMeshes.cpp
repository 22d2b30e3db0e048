/*
 * Generates the vertices and indices of the unit shapes and keeps their OpenGL buffers, one set
 * per key. KeyOf turns a shape and its ratio into a key; Bind looks that key up, and on first use
 * builds the mesh with BuildShapeMesh and uploads it, so a mesh costs generation only once. Round
 * shapes are put together from lathed side surfaces and flat discs, and faces are wound
 * counter-clockwise seen from outside. Bind, Upload and the destructor call OpenGL, so they need
 * its context to be current.
 */
#include "app/desktop/ShapeMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vector3.h"

namespace velquin::desktop {
namespace {

constexpr int kSegments = 28;
constexpr int kRings = 14;
constexpr float kPi = 3.14159265358979f;
// Capsule meshes are kept per ratio step, up to this many steps.
constexpr float kRatioStep = 0.05f;
// Together with the step of 0.05 this covers ratios from 0.05 to 20; KeyOf clamps anything outside
// to the nearest end.
constexpr int kMaxRatioSteps = 400;
// Capsule keys follow their ratio step, past the other shapes' keys.
constexpr int kCapsuleKeys = 100;

struct Builder {
    MeshData mesh;
    // Appends six floats, position then unit normal, and returns the new vertex's index. The
    // normal may come in at any length, which the cone and capsule rely on.
    uint32_t Vertex(engine::Vector3 p, engine::Vector3 n) {
        const engine::Vector3 u = n.normalized();
        mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z, u.x, u.y, u.z});
        return static_cast<uint32_t>(mesh.vertices.size() / 6 - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // Splits along the a-c diagonal, so the corners must come in order round the edge,
    // counter-clockwise seen from the front.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat disc facing `up` (+1) or down (-1) at height y.
    void Disc(float y, float radius, float up) {
        const uint32_t centre = Vertex({0.0f, y, 0.0f}, {0.0f, up, 0.0f});
        std::vector<uint32_t> rim;
        // The last rim point repeats the first, so that rim[s + 1] below exists for every segment
        // without wrapping.
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
            rim.push_back(Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0.0f, up, 0.0f}));
        }
        for (int s = 0; s < kSegments; ++s) {
            // The angle runs from +x towards +z, which is clockwise seen from above, so the upward
            // disc takes its rim points in reverse.
            if (up > 0)
                Triangle(centre, rim[s + 1], rim[s]);
            else
                Triangle(centre, rim[s], rim[s + 1]);
        }
    }
    // A surface of revolution round +y from (radius, y, normal radial part, normal y) profile points.
    void Lathe(const std::vector<engine::Vector2>& profile, const std::vector<engine::Vector2>& normals) {
        // Indices are offset by the vertices already there, so that a surface can be added after
        // other parts.
        const uint32_t first = static_cast<uint32_t>(mesh.vertices.size() / 6);
        for (size_t i = 0; i < profile.size(); ++i)
            for (int s = 0; s <= kSegments; ++s) {
                const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
                const float c = std::cos(a), sn = std::sin(a);
                Vertex({profile[i].x * c, profile[i].y, profile[i].x * sn},
                       {normals[i].x * c, normals[i].y, normals[i].x * sn});
            }
        const uint32_t row = kSegments + 1;
        for (size_t i = 0; i + 1 < profile.size(); ++i)
            for (uint32_t s = 0; s < kSegments; ++s) {
                const uint32_t a = first + static_cast<uint32_t>(i) * row + s;
                // The face points outward only when the profile runs from bottom to top, as every
                // caller passes it.
                Quad(a, a + row, a + row + 1, a + 1);
            }
    }
};

void Box(Builder& b) {
    const engine::Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four vertices, as corners shared between faces could not hold three
    // different flat normals. The y faces take z as their first axis because a cross product with
    // a parallel one would be zero.
    for (const engine::Vector3& n : normals) {
        // Two axes across the face, so that (u x v) = n and the corners go round counter-clockwise.
        const engine::Vector3 u = std::abs(n.y) > 0.5f ? engine::Vector3(0, 0, 1) : engine::Vector3(0, 1, 0);
        const engine::Vector3 v = engine::Vector3::Cross(n, u);
        const engine::Vector3 c = n * 0.5f;
        const uint32_t a = b.Vertex(c - u * 0.5f - v * 0.5f, n);
        const uint32_t d = b.Vertex(c + u * 0.5f - v * 0.5f, n);
        const uint32_t e = b.Vertex(c + u * 0.5f + v * 0.5f, n);
        const uint32_t f = b.Vertex(c - u * 0.5f + v * 0.5f, n);
        b.Quad(a, d, e, f);
    }
}

// A capsule of width 1 and height 1 whose ends, once scaled by `ratio` in y, are half-spheres.
void Capsule(Builder& b, float ratio) {
    const float r = 0.5f;
    // At ratio 2 a cap is 0.25 high here and 0.5 once scaled, equal to the radius. Below ratio 1
    // the limit of 0.5 makes the caps meet in the middle, and they come out flattened. The lower
    // bound on the ratio avoids a division by zero.
    const float capHeight = std::min(0.5f, r / std::max(ratio, 1e-3f));  // in unit-height space
    std::vector<engine::Vector2> profile, normals;
    for (int i = 0; i <= kRings / 2; ++i) {  // bottom cap, from the pole up to the equator
        const float t = 0.5f * kPi * static_cast<float>(i) / (kRings / 2);
        profile.push_back({r * std::sin(t), -0.5f + capHeight * (1.0f - std::cos(t))});
        normals.push_back({std::sin(t), -std::cos(t)});
    }
    // The equator is added a second time at the top cap's height; the band Lathe puts between the
    // two equators is the straight side, which has no height at ratio 1.
    for (int i = 0; i <= kRings / 2; ++i) {  // top cap, from the equator to the pole
        const float t = 0.5f * kPi * static_cast<float>(i) / (kRings / 2);
        profile.push_back({r * std::cos(t), 0.5f - capHeight * (1.0f - std::sin(t))});
        normals.push_back({std::cos(t), std::sin(t)});
    }
    // The normals are those of the round shape once scaled; pre-divide their y by the ratio so the
    // shader's normal matrix (which divides by the scale) brings them back.
    for (auto& n : normals) n.y *= ratio;
    // Vertex normalises these, which changes only their length: at ratio 2 the normal (0.6, 0.8)
    // goes in along (0.6, 1.6), and halving y gives the direction back.
    b.Lathe(profile, normals);
}

}  // namespace

// Only the capsule reads `heightOverWidth`; the other shapes come out the same for any value.
MeshData BuildShapeMesh(engine::ShapeKind shape, float heightOverWidth) {
    Builder b;
    switch (shape) {
        case engine::ShapeKind::Box:
            Box(b);
            break;
        case engine::ShapeKind::Plane: {
            const uint32_t a = b.Vertex({-0.5f, 0.0f, -0.5f}, {0, 1, 0});
            const uint32_t c = b.Vertex({0.5f, 0.0f, -0.5f}, {0, 1, 0});
            const uint32_t d = b.Vertex({0.5f, 0.0f, 0.5f}, {0, 1, 0});
            const uint32_t e = b.Vertex({-0.5f, 0.0f, 0.5f}, {0, 1, 0});
            // This order winds the plane counter-clockwise seen from above, so its front agrees
            // with its upward normals.
            b.Quad(a, e, d, c);
            break;
        }
        case engine::ShapeKind::Sphere: {
            std::vector<engine::Vector2> profile, normals;
            for (int i = 0; i <= kRings; ++i) {
                const float t = kPi * static_cast<float>(i) / kRings;
                profile.push_back({0.5f * std::sin(t), -0.5f * std::cos(t)});
                normals.push_back({std::sin(t), -std::cos(t)});
            }
            b.Lathe(profile, normals);
            break;
        }
        case engine::ShapeKind::Cylinder:
            b.Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1.0f, 0.0f}, {1.0f, 0.0f}});
            // The discs bring their own rim vertices with vertical normals, which keeps a hard
            // edge between the side and the ends.
            b.Disc(0.5f, 0.5f, 1.0f);
            b.Disc(-0.5f, 0.5f, -1.0f);
            break;
        case engine::ShapeKind::Cone:
            // Side normals lean up by the slope: radius 0.5 over height 1.
            b.Lathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, {{1.0f, 0.5f}, {1.0f, 0.5f}});
            b.Disc(-0.5f, 0.5f, -1.0f);
            break;
        case engine::ShapeKind::Capsule:
            Capsule(b, heightOverWidth);
            break;
    }
    // A member of a local is not moved out by itself on return; without the move both vectors
    // would be copied.
    return std::move(b.mesh);
}

ShapeMeshes::~ShapeMeshes() {
    for (auto& [key, m] : _meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

// The vertex array has to be bound first, since it records the index buffer and the attribute
// layout. It is unbound at the end so that later buffer calls cannot alter it.
ShapeMeshes::Mesh ShapeMeshes::Upload(const MeshData& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

// A capsule's ratio is rounded to its step: 2.0 gives 40 steps and key 140, and 2.01 shares that
// key.
int ShapeMeshes::KeyOf(engine::ShapeKind shape, float heightOverWidth) {
    if (shape != engine::ShapeKind::Capsule) return static_cast<int>(shape);
    return kCapsuleKeys +
           std::clamp(static_cast<int>(std::lround(heightOverWidth / kRatioStep)), 1, kMaxRatioSteps);
}

GLsizei ShapeMeshes::Bind(int key) {
    auto it = _meshes.find(key);
    if (it == _meshes.end()) {
        const bool capsule = key > kCapsuleKeys;
        const engine::ShapeKind shape =
            capsule ? engine::ShapeKind::Capsule : static_cast<engine::ShapeKind>(key);
        // The ratio is read back from the key, 140 giving 2.0, so the mesh does not depend on
        // which of the capsules sharing it came first.
        const float ratio = capsule ? static_cast<float>(key - kCapsuleKeys) * kRatioStep : 1.0f;
        it = _meshes.emplace(key, Upload(BuildShapeMesh(shape, ratio))).first;
    }
    // The vertex array stays bound for the caller's draw.
    glBindVertexArray(it->second.vao);
    return it->second.count;
}

}  // namespace velquin::desktop
