#pragma once
// Draws batches of flat quads: interface pictures and texts, the ads' screens, and the pictures that
// lie in the world. Each quad carries its colour and its shape (a texture, the coverage of a glyph, an
// ellipse or a rounded rectangle cut out with smooth edges) and an optional radial fill, so a whole
// canvas goes out in a few draw calls. A change of texture or transform sends what was queued.
#include "app/desktop/Gl.h"

#include <map>
#include <memory>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace velquin::desktop {

enum class QuadShape { Texture = 0, Glyph = 1, Ellipse = 2, RoundedRect = 3 };

struct QuadStyle {
    QuadShape shape = QuadShape::Texture;
    // Corner radius, and the quad's size, in the same units (rounded rectangles).
    float cornerRadius = 0.0f;
    engine::Vector2 size;
    // Share of a radial sweep shown (1: whole); the sweep starts at the top (origin 0) or the bottom
    // (origin 1) and turns clockwise or not.
    float radialFill = 1.0f;
    int radialOrigin = 0;
    bool radialClockwise = true;
};

class QuadBatch {
public:
    ~QuadBatch();
    bool Init();

    // Starts a pass: positions are mapped by `transform`; the depth test is on for world passes.
    void Begin(const engine::Matrix4x4& transform, bool depthTest);
    void End() { Flush(); }
    void SetTexture(GLuint texture);

    // Corners in order: bottom-left, bottom-right, top-right, top-left; uv of the bottom-left and
    // top-right corners.
    void Quad(const engine::Vector3 corners[4], engine::Vector2 uvMin, engine::Vector2 uvMax,
              engine::Color color, const QuadStyle& style);
    // A screen rectangle (z = 0).
    void Rect(const engine::Rect& rect, engine::Vector2 uvMin, engine::Vector2 uvMax, engine::Color color,
              const QuadStyle& style);
    void Flush();

    GLuint whiteTexture() const { return _white; }
    int drawCalls() const { return _drawCalls; }
    void ResetCounters() { _drawCalls = 0; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
        float lx, ly;
        float shape, radius, w, h;
        float fill, origin, clockwise, pad;
    };

    // A fragment shader built for the shapes of a draw (a bit per QuadShape), its texture being the
    // white one and its having a radial fill; made when first needed.
    struct Program {
        std::unique_ptr<GlProgram> program;
        GLint transform = -1;
    };
    static constexpr unsigned kAllShapes = 15;
    Program* Variant(unsigned shapes, bool white, bool radial);

    std::map<unsigned, Program> _variants;
    engine::Matrix4x4 _transform = engine::Matrix4x4::identity();
    unsigned _shapes = 0;
    bool _radial = false;
    GLuint _vao = 0, _vbo = 0, _ibo = 0, _white = 0;
    GLuint _texture = 0;
    std::vector<Vertex> _vertices;
    int _drawCalls = 0;
};

}  // namespace velquin::desktop
