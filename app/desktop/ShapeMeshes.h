#pragma once
// Triangle meshes of the unit shapes (size 1, centred on the origin, as the render data describes
// them): box, sphere, cylinder, cone, plane, and capsules, whose round ends must stay round however
// tall the capsule is, made once per height-to-width ratio.
#include "app/desktop/Gl.h"

#include <map>
#include <vector>

#include "engine/render/ShapeRenderer.h"

namespace velquin::desktop {

struct MeshData {
    // Position and normal, interleaved.
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
};

// The unit mesh of a shape; `heightOverWidth` shapes the capsule's ends.
MeshData BuildShapeMesh(engine::ShapeKind shape, float heightOverWidth = 1.0f);

class ShapeMeshes {
public:
    ~ShapeMeshes();
    // Which mesh a shape of that height-to-width ratio is drawn with: shapes of one key share a mesh.
    static int KeyOf(engine::ShapeKind shape, float heightOverWidth);
    // Binds the mesh of a key and returns its index count.
    GLsizei Bind(int key);

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    Mesh Upload(const MeshData& data);
    std::map<int, Mesh> _meshes;  // by shape, capsules also by ratio
};

}  // namespace velquin::desktop
