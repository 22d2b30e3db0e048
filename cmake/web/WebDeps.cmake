# The page's libraries, under the names the desktop build finds them by: SQLite, Bullet and FreeType
# built for WebAssembly by scripts/web-deps (VQ_WEB_DEPS, default build-web/deps), and the header-only
# nlohmann-json and stb from the machine's Debian packages. The HTTP client uses the browser's fetch,
# so libcurl has no twin here.
set(VQ_WEB_DEPS "${PROJECT_BINARY_DIR}/deps" CACHE PATH "Prefix of the page's dependencies (scripts/web-deps)")
if(NOT EXISTS "${VQ_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "No web dependencies in ${VQ_WEB_DEPS}: run scripts/web-deps first (scripts/web does)")
endif()

# <coroutine> for a C++ library that has only <experimental/coroutine>; the compiler's note that it
# looks there is expected.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# No precompiled headers: a precompiled header holds its checkout's paths, so ccache would reuse
# nothing of another clone's compiles; without them a fresh clone's page is mostly cache hits.
set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)

# wasm-ld takes the same option as the desktop's linker for an archive linked whole; CMake 3.25
# knows no WHOLE_ARCHIVE feature for the platform.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The header-only libraries come in through a folder of their own, so the rest of /usr/include (the
# host's C library) stays out of the page's include path.
set(vq_web_headers "${PROJECT_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${vq_web_headers}")
file(CREATE_LINK /usr/include/nlohmann "${vq_web_headers}/nlohmann" SYMBOLIC)
file(CREATE_LINK /usr/include/stb "${vq_web_headers}/stb" SYMBOLIC)

add_library(vq_web_sqlite3 INTERFACE)
target_include_directories(vq_web_sqlite3 SYSTEM INTERFACE "${VQ_WEB_DEPS}/include")
target_link_libraries(vq_web_sqlite3 INTERFACE "${VQ_WEB_DEPS}/lib/libsqlite3.a")
add_library(PkgConfig::SQLITE3 ALIAS vq_web_sqlite3)

add_library(vq_web_bullet INTERFACE)
target_include_directories(vq_web_bullet SYSTEM INTERFACE "${VQ_WEB_DEPS}/include/bullet")
target_link_libraries(vq_web_bullet INTERFACE "${VQ_WEB_DEPS}/lib/libBulletDynamics.a"
                      "${VQ_WEB_DEPS}/lib/libBulletCollision.a" "${VQ_WEB_DEPS}/lib/libLinearMath.a")
add_library(PkgConfig::BULLET ALIAS vq_web_bullet)

add_library(vq_web_freetype INTERFACE)
target_include_directories(vq_web_freetype SYSTEM INTERFACE "${VQ_WEB_DEPS}/include/freetype2")
target_link_libraries(vq_web_freetype INTERFACE "${VQ_WEB_DEPS}/lib/libfreetype.a")

add_library(vq_web_json INTERFACE)
target_include_directories(vq_web_json SYSTEM INTERFACE "${vq_web_headers}")
add_library(nlohmann_json::nlohmann_json ALIAS vq_web_json)

add_library(vq_web_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/stb/StbImplementation.cpp")
target_include_directories(vq_web_stb SYSTEM PUBLIC "${vq_web_headers}/stb")
# Third-party code: built as it comes, without our warnings.
target_compile_options(vq_web_stb PRIVATE -w)
