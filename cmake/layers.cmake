# The layers hold by construction: each layer's library exposes only its own folder to the code
# above it. The folder is reached through a link in the build tree (build/<preset>/layers/<layer>/
# <layer> -> the source folder), so "engine/time.hpp" is found from the game while "game/..." is
# not found from the engine: an include that points up fails to compile.
function(ombrel_layer_folder target layer scope)
  set(stage "${CMAKE_BINARY_DIR}/layers/${layer}")
  file(MAKE_DIRECTORY "${stage}")
  if(NOT IS_SYMLINK "${stage}/${layer}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${layer}" "${stage}/${layer}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${stage}")
endfunction()
