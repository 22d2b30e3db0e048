#pragma once
// A linked OpenGL shader program made from vertex and fragment sources; compile and link errors are
// logged with the program's name.
//
// The sources are written without a #version line, in the GLSL that version 3.30 core and
// OpenGL ES 3.00 share (`in`/`out`, `texture`, `layout(location = n)` on vertex inputs, one
// fragment output, no implicit int-to-float conversion), and Build puts the dialect's line first:
// - by default `#version 330 core`, for the desktop's OpenGL 3.3 core context;
// - with the compile definition VQ_GLES (the CMake option VQ_GLES, off by default)
//   `#version 300 es` and `precision highp float;`, for an OpenGL ES 3.0 context, which is also what
//   a browser's WebGL 2 runs. The window then asks SDL for an ES 3.0 context.
#include "app/desktop/Gl.h"

#include <string>

namespace velquin::desktop {

// The first lines of every shader: the version and, for OpenGL ES, the default float precision.
#if defined(VQ_GLES)
inline constexpr const char* kShaderPrelude = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's log logged, when the sources do not build. The sources have no
    // #version line: kShaderPrelude goes before them.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    GLuint id() const { return _program; }

private:
    GLuint _program = 0;
};

}  // namespace velquin::desktop
