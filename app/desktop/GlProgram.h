#pragma once
// A linked OpenGL shader program made from vertex and fragment sources; compile and link errors are
// logged with the program's name.
#include <epoxy/gl.h>

#include <string>

namespace velquin::desktop {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's log logged, when the sources do not build.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    GLuint id() const { return _program; }

private:
    GLuint _program = 0;
};

}  // namespace velquin::desktop
