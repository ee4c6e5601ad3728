# The browser build (emscripten; see web/ and scripts/build-web). Its libraries are static, from
# scripts/build-web-deps; the content is packed into the page's file system; the game throws and
# catches exceptions as on the desktop.
set(OMBREL_INSTALLED_CONTENT_DIR "/ombrel/content")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ has the coroutine types only under std::experimental (see engine/coroutine_std.hpp).
add_compile_options(-Wno-deprecated-experimental-coroutine)
