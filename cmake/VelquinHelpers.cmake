# vq_sources(OUT dir...) collects the .cpp files under the given folders; new files are picked up at
# the next build without editing any CMakeLists.
function(vq_sources out)
  set(all "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(vq_target_defaults target)
  target_compile_options(${target} PRIVATE ${VQ_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# vq_library_pch(target): the standard headers nearly every file of the engine modules and the
# layers above includes, parsed once for all libraries (the first module compiles them, the others
# reuse its result; they share compiler options). The JSON library stays out: the layers above read
# documents through the engine's adapter only.
set(VQ_LIBRARY_PCH_HEADERS <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <utility> <vector>)
function(vq_library_pch target)
  get_property(owner GLOBAL PROPERTY VQ_LIBRARY_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${VQ_LIBRARY_PCH_HEADERS})
    set_property(GLOBAL PROPERTY VQ_LIBRARY_PCH_OWNER ${target})
  endif()
endfunction()

# The layers from the bottom up: the engine, the SDK stand-ins, then the rooms of the game in their
# order. A library of a layer includes through a root of its own, a folder of links to its layer's
# folder and to those below it, so an include of a layer above finds no file and fails to compile.
set(VQ_LAYERS engine sdk framework services merge combat game)

# vq_layer_root(LAYER OUT): the include root of LAYER, made at configure time.
function(vq_layer_root layer out)
  if(NOT layer IN_LIST VQ_LAYERS)
    message(FATAL_ERROR "vq_layer_root: ${layer} is not one of the layers ${VQ_LAYERS}")
  endif()
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(below IN LISTS VQ_LAYERS)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${below} ${root}/${below} SYMBOLIC)
    if(below STREQUAL layer)
      break()
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# vq_layer_defaults(TARGET LAYER): vq_target_defaults for a library of LAYER, which it and its users
# see through the layer's root. An interface library only passes the root on.
function(vq_layer_defaults target layer)
  vq_layer_root(${layer} root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_compile_options(${target} PRIVATE ${VQ_WARNINGS})
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# vq_layer_probe(LAYER TARGET): a file compiled with TARGET's include paths that fails when it sees a
# layer above LAYER, or when it does not see LAYER itself. It guards the roots against a path that
# would open the whole tree again (the top of the checkout passed on by some library).
function(vq_layer_probe layer target)
  set(text "// Made by vq_layer_probe: ${target} must see ${layer}/ and nothing above it.\n")
  set(above FALSE)
  foreach(l IN LISTS VQ_LAYERS)
    file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${l}/*.h)
    list(SORT headers)
    list(GET headers 0 header)
    if(above)
      string(APPEND text "#if __has_include(\"${header}\")\n#error \"${target} sees ${l}/, a layer above ${layer}\"\n#endif\n")
    elseif(l STREQUAL layer)
      string(APPEND text "#if !__has_include(\"${header}\")\n#error \"${target} does not see its own ${l}/\"\n#endif\n")
      set(above TRUE)
    endif()
  endforeach()
  set(source ${PROJECT_BINARY_DIR}/layer-probes/${layer}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${text}")
  add_library(vq_layer_probe_${layer} OBJECT ${source})
  target_link_libraries(vq_layer_probe_${layer} PRIVATE ${target})
endfunction()

# vq_layer_link_check(LAYER TARGET): an executable of TARGET's archive linked whole with only the
# libraries TARGET links itself, so that a call into a layer above it (a function declared below and
# defined above) is an undefined reference when the build links it.
function(vq_layer_link_check layer target)
  set(source ${PROJECT_BINARY_DIR}/layer-probes/${layer}-main.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
  add_executable(vq_layer_link_${layer} ${source})
  target_link_libraries(vq_layer_link_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
