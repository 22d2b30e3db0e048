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
