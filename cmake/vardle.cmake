# vardle_library(NAME DEPS <libs...> [UPCALLS <libs...>])
#
# One static library from every .cpp in the calling folder. DEPS are the
# lower layers the library is built on. UPCALLS name higher subsystems the
# library calls into (the start-up, the mode table and the in-game
# initialisation reach up into the subsystems that own modes and steps);
# they are linked the same way but kept apart so the layering stays readable.
function(vardle_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;UPCALLS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  foreach(up IN LISTS ARG_UPCALLS)
    target_link_libraries(${name} PUBLIC $<TARGET_NAME_IF_EXISTS:${up}>)
  endforeach()
  set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 5)
endfunction()

# vardle_quick_test_build(TARGET)
#
# Builds a test program's own sources for a quick build, whatever the build
# type; the libraries it links keep the build type's flags, so in Release
# the tests and the whole-program runs exercise the optimized game.
#  - Code generation at -Og under GCC (its flow warnings still run) and -O0
#    under clang (whose warnings do not depend on the level): test bodies are
#    calls and checks, and generating their code at -O3 (or instrumented at
#    -O1) was most of each configuration's build. Debug builds keep -O0.
#  - The test framework and the standard headers most tests include are
#    precompiled once per program (VARDLE_TEST_PCH, on by default). A source
#    that must not see them first opts out in tests/CMakeLists.txt:
#      set_source_files_properties(dir/x_test.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
#    ccache caches such compiles only with the sloppiness it documents for
#    precompiled headers, which this target's launcher sets.
#  - The sources are compiled VARDLE_UNITY_BATCH at a time, included one
#    after the other into one file (CMake's unity build), so the fixtures'
#    headers and the framework's templates are compiled once per batch, not
#    once per source; -DVARDLE_UNITY_BATCH=1 compiles each alone. A new
#    test file joins a batch by itself. Sources share a batch in name order,
#    and a new file moves its neighbours into other batches, so no two test
#    files of one folder may define a helper, constant or type of the same
#    name at file level (in an anonymous namespace or static), nor
#    overloads that make a call ambiguous: the build stops with a
#    redefinition (or an ambiguous call) naming the two files. Give the
#    helper a name of the file's own, or list the file in `unity_alone` in
#    tests/CMakeLists.txt, which compiles it alone. The files listed there
#    clash with some other file of their folder; the rest clash with none,
#    whatever their batches.
option(VARDLE_TEST_PCH "Precompile the test framework's headers for the test programs" ON)
set(VARDLE_UNITY_BATCH 8 CACHE STRING "Test sources compiled together in one unity batch (1: each alone)")
function(vardle_quick_test_build target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:$<IF:$<CXX_COMPILER_ID:GNU>,-Og,-O0>>)
  if(VARDLE_UNITY_BATCH GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VARDLE_UNITY_BATCH})
    # GCC takes every source of a batch for a header and warns of a test
    # class built on a fixture of the file's anonymous namespace, which is
    # sound in a source of its own.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(NOT VARDLE_TEST_PCH)
    return()
  endif()
  # Every test program compiles with the same flags and definitions, so the
  # first one's precompiled header serves them all (one is ~100 MB with GCC).
  get_property(pch_owner GLOBAL PROPERTY VARDLE_TEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${target} REUSE_FROM ${pch_owner})
  else()
    set_property(GLOBAL PROPERTY VARDLE_TEST_PCH_OWNER ${target})
    target_precompile_headers(${target} PRIVATE
      <gtest/gtest.h> <algorithm> <cmath> <cstdio> <cstdlib> <cstring> <fstream> <functional> <map> <memory>
      <set> <sstream> <string> <vector>)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang stamps its precompiled headers with the time unless told not to,
    # which ccache cannot cache.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(CCACHE_PROGRAM)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  endif()
endfunction()
