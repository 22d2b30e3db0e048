/*
 * Gathers quads as vertices in memory and sends them to OpenGL in as few draws as it can. The
 * quads waiting share one transform and one texture, so Begin flushes before changing the
 * transform, SetTexture flushes when the texture differs, and Quad flushes when the batch is full.
 * While quads gather, the shapes and radial fills they use are noted, and Flush picks a shader
 * variant built for just those. Init must succeed first, and a last Flush is needed to draw what
 * is still waiting.
 */
#include "app/desktop/QuadBatch.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace velquin::desktop {
namespace {

// The capacity of both GPU buffers: 32768 vertices and 49152 indices. Quad flushes before going
// past it.
constexpr size_t kMaxQuads = 8192;

// The locations match the attributes Init sets up. Shape and fill are the same at a quad's four
// corners and are passed flat, so the shape number reaches the fragments without interpolation.
// aLocal runs from 0 to 1 across the quad, whatever part of the texture it shows.
const char* kVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uTransform * vec4(aPos, 1.0);
}
)";

// The fragment shader is built for the shapes a draw holds (VQ_SHAPES, a bit per QuadShape), whether
// its texture is the white one (VQ_WHITE) and whether any quad has a radial fill (VQ_RADIAL): a
// software renderer runs every branch a shader has for every pixel, so a draw of rounded rectangles
// does not pay for glyph coverage, pictures and the radial sweep.
const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    vec4 c = vColor;
#if VQ_SHAPES != 1 && VQ_SHAPES != 2 && VQ_SHAPES != 4 && VQ_SHAPES != 8
    int shape = int(vShape.x + 0.5);
#endif
#if VQ_SHAPES == 2
    c.a *= texture(uTexture, vUv).r;
#elif (VQ_SHAPES & 2) != 0
    if (shape == 1) {
        c.a *= texture(uTexture, vUv).r;
    } else {
        c *= texture(uTexture, vUv);
    }
#elif !VQ_WHITE
    c *= texture(uTexture, vUv);
#endif
#if VQ_SHAPES == 4
    {
#elif (VQ_SHAPES & 4) != 0
    if (shape == 2) {
#endif
#if (VQ_SHAPES & 4) != 0
        float r = length(vLocal * 2.0 - 1.0);
        float edge = max(fwidth(r), 1e-4);
        c.a *= clamp((1.0 - r) / edge + 0.5, 0.0, 1.0);
    }
#endif
#if VQ_SHAPES == 8
    {
#elif (VQ_SHAPES & 8) != 0
    if (shape == 3) {
#endif
#if (VQ_SHAPES & 8) != 0
        vec2 size = vShape.zw;
        float radius = min(vShape.y, 0.5 * min(size.x, size.y));
        vec2 p = (vLocal - 0.5) * size;
        vec2 q = abs(p) - (0.5 * size - radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        float edge = max(fwidth(d), 1e-4);
        c.a *= clamp(0.5 - d / edge, 0.0, 1.0);
    }
#endif
#if VQ_RADIAL
    if (vFill.x < 1.0) {
        vec2 p = vLocal - 0.5;
        if (vFill.y > 0.5) p = -p;
        float angle = atan(p.x, p.y);
        if (vFill.z < 0.5) angle = -angle;
        float turn = mod(angle, 2.0 * PI) / (2.0 * PI);
        if (turn > vFill.x) discard;
    }
#endif
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace

// Handles are 0 for whatever Init did not create. The deletions are OpenGL calls, so the context
// must still be current.
QuadBatch::~QuadBatch() {
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_white) glDeleteTextures(1, &_white);
}

bool QuadBatch::Init() {
    // The variant of everything, which any draw may use, proves the sources build.
    if (!Variant(kAllShapes, false, true)) return false;

    glGenVertexArrays(1, &_vao);
    // The vertex array records the attribute layout and the index buffer bound below, so Flush
    // gets both back by binding it alone.
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    std::vector<uint32_t> indices;
    indices.reserve(kMaxQuads * 6);
    // The indices never change, so they are written once for a full batch. Each quad is two
    // triangles sharing a diagonal: quad 1 gives 4, 5, 6 and 4, 6, 7.
    for (uint32_t q = 0; q < kMaxQuads; ++q)
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    glGenBuffers(1, &_ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Each offset names the first of a run of consecutive floats in Vertex; reordering its fields
    // breaks these calls and the initialiser in Quad.
    attribute(0, 3, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 2, offsetof(Vertex, lx));
    attribute(4, 4, offsetof(Vertex, shape));
    attribute(5, 4, offsetof(Vertex, fill));
    glBindVertexArray(0);

    // Multiplying by white leaves a colour as it is, so quads without a picture go through the
    // same path as the others.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _vertices.reserve(kMaxQuads * 4);
    return true;
}

QuadBatch::Program* QuadBatch::Variant(unsigned shapes, bool white, bool radial) {
    // The shape bits take the low four places, then 16 for white and 32 for radial: rounded
    // rectangles alone (8) on the white texture have key 24.
    const unsigned key = shapes | (white ? 16u : 0u) | (radial ? 32u : 0u);
    auto it = _variants.find(key);
    if (it != _variants.end()) return it->second.program ? &it->second : nullptr;
    // The entry is made before building, so a variant that fails stays without a program and later
    // calls return null without compiling it again.
    Program& v = _variants[key];
    const std::string fragment = "#define VQ_SHAPES " + std::to_string(shapes) + "\n#define VQ_WHITE " +
                                 (white ? "1" : "0") + "\n#define VQ_RADIAL " + (radial ? "1" : "0") + "\n" +
                                 kFragment;
    auto program = std::make_unique<GlProgram>();
    if (!program->Build("interface", kVertex, fragment.c_str())) return nullptr;
    v.program = std::move(program);
    v.transform = v.program->Uniform("uTransform");
    // glUniform1i acts on the program in use. The sampler's unit stays with the program, so it is
    // set once here and not at each draw.
    v.program->Use();
    glUniform1i(v.program->Uniform("uTexture"), 0);
    return &v;
}

void QuadBatch::Begin(const engine::Matrix4x4& transform, bool depthTest) {
    // Quads still waiting belong to the former transform and depth state, so they are drawn before
    // either changes.
    Flush();
    _transform = transform;
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The layers of a canvas lying in the world share one plane: they are tested against the
        // scene but do not write depth, so each is drawn over the one before (a badge's number over
        // its disc) instead of fighting it.
        glDepthMask(GL_FALSE);
    } else {
        // Without the depth test OpenGL writes no depth either, so the mask does not matter here.
        glDisable(GL_DEPTH_TEST);
    }
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: alpha 0.5 over an empty target leaves
    // 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _texture = _white;
}

void QuadBatch::SetTexture(GLuint texture) {
    // Replaced before the comparison, so asking for 0 while the white texture is current does not
    // split the batch.
    if (texture == 0) texture = _white;
    if (texture == _texture) return;
    Flush();
    _texture = texture;
}

// Corners go bottom-left, bottom-right, top-right, top-left, to match the texture and local
// coordinates below. Another order would turn or mirror the picture and the shape.
void QuadBatch::Quad(const engine::Vector3 corners[4], engine::Vector2 uvMin, engine::Vector2 uvMax,
                     engine::Color color, const QuadStyle& style) {
    // Texture and transform outlive a flush, so the next quad simply starts a new batch with the
    // same state.
    if (_vertices.size() + 4 > kMaxQuads * 4) Flush();
    const engine::Vector2 uv[4] = {
        {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    const engine::Vector2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // One bit per shape: shape 3 sets 8. Flush hands the collected bits to Variant.
    _shapes |= 1u << static_cast<unsigned>(style.shape);
    _radial = _radial || style.radialFill < 1.0f;
    for (int i = 0; i < 4; ++i) {
        // The order is that of Vertex. The shader reads shape, radius and size as one vec4, and
        // fill amount, origin and direction as another, whose fourth value is filler.
        _vertices.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i].x, uv[i].y, color.r, color.g,
                             color.b, color.a, local[i].x, local[i].y, static_cast<float>(style.shape),
                             style.cornerRadius, style.size.x, style.size.y, style.radialFill,
                             static_cast<float>(style.radialOrigin), style.radialClockwise ? 1.0f : 0.0f,
                             0.0f});
    }
}

void QuadBatch::Rect(const engine::Rect& rect, engine::Vector2 uvMin, engine::Vector2 uvMax,
                     engine::Color color, const QuadStyle& style) {
    const engine::Vector3 corners[4] = {{rect.xMin(), rect.yMin(), 0.0f},
                                        {rect.xMax(), rect.yMin(), 0.0f},
                                        {rect.xMax(), rect.yMax(), 0.0f},
                                        {rect.xMin(), rect.yMax(), 0.0f}};
    Quad(corners, uvMin, uvMax, color, style);
}

void QuadBatch::Flush() {
    if (_vertices.empty()) return;
    const GLuint texture = _texture ? _texture : _white;
    // Chosen from everything gathered since the last flush, so one radial fill gives the whole
    // draw the radial variant.
    Program* program = Variant(_shapes, texture == _white, _radial);
    // Falls back to the variant Init has already built, which handles every shape and fill at a
    // higher cost per pixel.
    if (!program) program = Variant(kAllShapes, false, true);
    program->program->Use();
    glUniformMatrix4fv(program->transform, 1, GL_FALSE, _transform.m);
    // Cleared once the variant is chosen, so the next batch does not inherit shapes it lacks.
    _shapes = 0;
    _radial = false;
    glBindVertexArray(_vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Overwrites just the used start of the buffer, whose size was fixed in Init.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                    _vertices.data());
    // Four vertices become six indices: three quads are 12 vertices and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    _vertices.clear();
    ++_drawCalls;
}

}  // namespace velquin::desktop
