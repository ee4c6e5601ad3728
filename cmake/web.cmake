# The browser build (emscripten; see web/ and scripts/build-web). Its libraries are static only and
# known by their "-static" target names; the content is packed into the page's file system; the
# game throws and catches exceptions as on the desktop.
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
set(OMBREL_INSTALLED_CONTENT_DIR "/ombrel/content")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ has the coroutine types only under std::experimental (see engine/coroutine_std.hpp).
add_compile_options(-Wno-deprecated-experimental-coroutine)
