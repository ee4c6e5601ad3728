# The web addresses the menus open. None is set by default: a build without an address hides the
# control that would open it. Each must be an https address.
set(OMBREL_MAKER_URL "" CACHE STRING "The maker's website, opened from the main menu's learning view")
set(OMBREL_OTHER_GAME_URL "" CACHE STRING "The maker's other game, opened from the main menu's learning view")
set(OMBREL_RATE_URL "" CACHE STRING "Where the thanks screen's Rate leads")

foreach(address OMBREL_MAKER_URL OMBREL_OTHER_GAME_URL OMBREL_RATE_URL)
  if(NOT "${${address}}" STREQUAL "" AND NOT "${${address}}" MATCHES "^https://[^ \"]+$")
    message(FATAL_ERROR "${address} must be empty or an https:// address without spaces or quotes.")
  endif()
endforeach()
