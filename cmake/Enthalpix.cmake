# Helpers shared by every module's CMakeLists.txt.

# enthalpix_library(<name> OUTPUT <file base> SOURCES_DIR <dir> [LINK <libs...>])
# Builds <name>_obj, a static library of position-independent code that tests and
# ScriptBind link, and <name>, the shared library of the deliverable, from it.
# Sources below <dir>/exports/ go into the shared library only: the public C API
# of a library whose C++ functions ScriptBind forwards to under its own names.
function(enthalpix_library name)
  cmake_parse_arguments(A "" "OUTPUT;SOURCES_DIR" "LINK;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_SOURCES_DIR}/*.cpp ${A_SOURCES_DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "${A_SOURCES_DIR}/exports/")
  file(GLOB_RECURSE export_srcs CONFIGURE_DEPENDS ${A_SOURCES_DIR}/exports/*.cpp)
  add_library(${name}_obj STATIC ${srcs} ${A_EXTRA_SOURCES})
  target_include_directories(${name}_obj PUBLIC ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name}_obj PUBLIC ${A_LINK})
  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_obj> ${export_srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LINK})
  target_link_options(${name} PRIVATE -Wl,--no-undefined
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/c_exports_only.map)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/c_exports_only.map)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT} EXPORT_NAME ${A_OUTPUT})
  target_include_directories(${name} INTERFACE $<INSTALL_INTERFACE:include>)
  install(TARGETS ${name} EXPORT EnthalpixTargets LIBRARY DESTINATION lib)
endfunction()

# enthalpix_tests(LINK <libs...>): one GoogleTest executable per test_*.cpp of the
# current folder; every test case runs in its own process under ctest.
function(enthalpix_tests)
  cmake_parse_arguments(A "" "" "LINK;PROPERTIES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(group ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    set(exe ${group}_${base})
    add_executable(${exe} ${t})
    target_link_libraries(${exe} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE
      ENTHALPIX_BUILD_DIR="${CMAKE_BINARY_DIR}"
      ENTHALPIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${exe} PROPERTIES ENABLE_EXPORTS ON)
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${A_PROPERTIES})
  endforeach()
endfunction()
