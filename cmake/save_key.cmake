# The key and initialisation vector of the save files. Builds that must read files written by an
# earlier build keep these values; changing them makes every existing save unreadable.
set(OMBREL_SAVE_KEY "5f3a9c1e7b2d4f6081a3c5e7092b4d6f8e1c3a5b7d9f0e2c4a6b8d0f1e3c5a7b" CACHE STRING
    "AES-256 key of the save files, 64 hexadecimal digits")
set(OMBREL_SAVE_IV "a1c3e5f7092b4d6f8190b2d4f6a8c0e2" CACHE STRING
    "AES-CBC initialisation vector of the save files, 32 hexadecimal digits")

if(NOT OMBREL_SAVE_KEY MATCHES "^[0-9a-fA-F]+$" OR NOT OMBREL_SAVE_KEY MATCHES "^................................................................$")
  message(FATAL_ERROR "OMBREL_SAVE_KEY must be exactly 64 hexadecimal digits (a 256-bit key).")
endif()
if(NOT OMBREL_SAVE_IV MATCHES "^[0-9a-fA-F]+$" OR NOT OMBREL_SAVE_IV MATCHES "^................................$")
  message(FATAL_ERROR "OMBREL_SAVE_IV must be exactly 32 hexadecimal digits (a 128-bit initialisation vector).")
endif()
