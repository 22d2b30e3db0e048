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
