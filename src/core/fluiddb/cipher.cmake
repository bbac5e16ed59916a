# The fluid database's character cipher: 16 offsets (0 to 127) and the two codes
# (128 to 255, distinct) that stand for an enciphered apostrophe and blank.
# The database reader and the database builder are compiled with the same value,
# so a database built here is read here. A database written with other values
# reads as garbage: change the setting only together with the database.
include_guard(GLOBAL)

set(ENTHALPIX_FLUIDDB_CIPHER "17;101;42;7;88;63;120;29;54;3;111;76;35;92;14;69;180;181"
  CACHE STRING "Fluid database cipher: 16 offsets (0-127) then the apostrophe and blank codes (128-255)")

list(LENGTH ENTHALPIX_FLUIDDB_CIPHER _cipher_n)
if(NOT _cipher_n EQUAL 18)
  message(FATAL_ERROR "ENTHALPIX_FLUIDDB_CIPHER must hold 18 integers (16 offsets, 2 codes), not ${_cipher_n}")
endif()
set(_cipher_i 0)
foreach(_v IN LISTS ENTHALPIX_FLUIDDB_CIPHER)
  if(NOT _v MATCHES "^[0-9]+$")
    message(FATAL_ERROR "ENTHALPIX_FLUIDDB_CIPHER: '${_v}' is not a non-negative integer")
  endif()
  if(_cipher_i LESS 16 AND _v GREATER 127)
    message(FATAL_ERROR "ENTHALPIX_FLUIDDB_CIPHER: offset ${_v} is above 127")
  endif()
  if(_cipher_i GREATER_EQUAL 16 AND (_v LESS 128 OR _v GREATER 255))
    message(FATAL_ERROR "ENTHALPIX_FLUIDDB_CIPHER: code ${_v} is not between 128 and 255")
  endif()
  math(EXPR _cipher_i "${_cipher_i} + 1")
endforeach()
list(GET ENTHALPIX_FLUIDDB_CIPHER 16 _cipher_a)
list(GET ENTHALPIX_FLUIDDB_CIPHER 17 _cipher_b)
if(_cipher_a EQUAL _cipher_b)
  message(FATAL_ERROR "ENTHALPIX_FLUIDDB_CIPHER: the apostrophe and blank codes must differ")
endif()
# enthalpix_fluiddb_cipher(<target> <PUBLIC|PRIVATE>): compile <target> with the cipher.
function(enthalpix_fluiddb_cipher target scope)
  string(REPLACE ";" "," values "${ENTHALPIX_FLUIDDB_CIPHER}")
  target_compile_definitions(${target} ${scope} ENTHALPIX_FLUIDDB_CIPHER=${values})
endfunction()
