/*
 * Compiles a vertex and a fragment source, links them into one program and holds its handle until
 * the destructor deletes it. Compile returns 0 for a stage that fails, and Build goes on to link
 * when both handles are nonzero. The two shader objects are needed just for the link, so the
 * program handle is what stays.
 */
#include "app/desktop/GlProgram.h"

#include <vector>

#include "engine/log/Log.h"

namespace velquin::desktop {
namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {kShaderPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so log.data() is a valid empty string when the driver reports
    // no log.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    engine::Log::Error("velquin: the " + name + " shader does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Tested after both stages have compiled, so errors in both are logged in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // An attached shader is only marked here; OpenGL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    char log[1024] = {};
    glGetProgramInfoLog(_program, sizeof log, nullptr, log);
    engine::Log::Error("velquin: the " + name + " shader does not link: " + log);
    glDeleteProgram(_program);
    _program = 0;
    return false;
}

}  // namespace velquin::desktop
