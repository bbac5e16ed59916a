# Installs the build into a fresh prefix and checks that the installed tree has
# the shape of the build tree: prefix/lib holds the libraries, prefix/fluids the
# data, and the installed libEnthalpix (finding libPortix beside it) answers
# prefix/fluids/ as its fluid folder.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f lib/libPortix.so lib/libEnthalpix.so)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "missing from the installed tree: ${f}")
  endif()
endforeach()
if(EXISTS ${BUILD_DIR}/fluids/Fluids AND NOT EXISTS ${PREFIX}/fluids/Fluids)
  message(FATAL_ERROR "the fluid database is missing from the installed tree")
endif()
execute_process(
  COMMAND ${PYTHON} -c "
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1] + '/lib/libEnthalpix.so')
buf = ctypes.create_string_buffer(256)
lib.fluidpath(buf, ctypes.c_size_t(256), b'Enthalpix.dll', ctypes.c_size_t(13))
got = buf.raw.decode().rstrip(' ')
want = sys.argv[1] + '/fluids/'
sys.exit(0 if got == want else 'fluidpath answered ' + repr(got) + ', expected ' + repr(want))
" ${PREFIX}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed libraries do not find their fluid folder")
endif()
file(REMOVE_RECURSE ${PREFIX})
