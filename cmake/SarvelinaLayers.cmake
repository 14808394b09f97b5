# How a folder of src/ becomes a layer: one library per folder, whose headers
# are addressed "<folder>/<file>.h" (e.g. "backends/shared/palette.h").
#
# Each library gets an include root of its own in the build tree, holding a
# link to its folder and nothing else. A library sees its own root and the
# roots of what it links (they travel with the link), so a header of a layer
# it does not link is simply not found: an upward include fails the build.

set(SARVELINA_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/src)
set(SARVELINA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# sarvelina_include_root(<target> <PUBLIC|INTERFACE>): the current folder as
# "<folder>/..." for <target> and everything that links it.
function(sarvelina_include_root target scope)
  file(RELATIVE_PATH folder ${SARVELINA_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${SARVELINA_INCLUDE_ROOTS}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# sarvelina_layer(<target> [LINKS <library>...]): the library of the current
# folder from its *.cpp files but the tests (header-only when there are
# none), linking the layers below it.
function(sarvelina_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LINKS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  sarvelina_include_root(${target} ${scope})
  target_link_libraries(${target} ${scope} ${ARG_LINKS})
endfunction()

# sarvelina_tests(<name> LINKS <library>...): test_<name> from the current
# folder's *_test.cpp files, registered with CTest. Tests may link any layer
# and the test support in src/testing.
function(sarvelina_tests name)
  if(NOT SARVELINA_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LINKS")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(test_${name} ${tests})
  target_link_libraries(test_${name} PRIVATE ${ARG_LINKS} sarvelina_testing GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    SARVELINA_SCRIPT="$<TARGET_FILE:sarvelina-script>"
    SARVELINA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(test_${name} sarvelina-script)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
endfunction()
