# Fails when a source of the game includes a header through "..": every include names its layer
# ("engine/...", "game/...") or sits in the including file's own folder.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  "${ROOT}/app/*.cpp" "${ROOT}/app/*.hpp" "${ROOT}/content/*.cpp" "${ROOT}/content/*.hpp"
  "${ROOT}/game/*.cpp" "${ROOT}/game/*.hpp" "${ROOT}/engine/*.cpp" "${ROOT}/engine/*.hpp"
  "${ROOT}/tests/*.cpp" "${ROOT}/tests/*.hpp" "${ROOT}/bench/*.cpp" "${ROOT}/bench/*.hpp"
  "${ROOT}/tools/*.cpp" "${ROOT}/tools/*.hpp" "${ROOT}/proof/*.cpp" "${ROOT}/proof/*.hpp")
set(climbing "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${ROOT}" "${source}")
    string(APPEND climbing "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(climbing)
  message(FATAL_ERROR "Includes that climb out of their folder:${climbing}")
endif()
