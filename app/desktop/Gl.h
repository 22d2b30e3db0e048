#pragma once
// The one place the window's OpenGL calls come from. On the desktop libepoxy loads them from the
// driver, whichever context SDL made (OpenGL 3.3 core or OpenGL ES 3.0); a browser build
// (emscripten) has them from its OpenGL ES 3 headers, which WebGL 2 serves. Everything the
// renderer calls is in the subset OpenGL 3.3 core and OpenGL ES 3.0 share (GlProgram.h tells how
// the shaders are written for both).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
