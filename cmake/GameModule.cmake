# game_module(NAME <folder> [DEPS ...] [PRIVATE_DEPS ...])
# One static library per subsystem folder. Its public headers live in
# include/<NAME>/ and are included as "<NAME>/..."; everything under src/ is
# private to the library (other libraries cannot reach it). Sources are every
# .cpp under src/, so a new file needs no edit here.
function(game_module NAME)
  cmake_parse_arguments(GM "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _srcs)
    # Interfaces only, so far: a library of headers.
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${NAME} INTERFACE ${GM_DEPS})
    return()
  endif()
  add_library(${NAME} STATIC ${_srcs})
  target_include_directories(${NAME}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${NAME} PUBLIC ${GM_DEPS} PRIVATE ${GM_PRIVATE_DEPS})
  target_precompile_headers(${NAME} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/LibraryPch.h)
endfunction()

# game_tests(<name> DIR <folder> [FLAT] LIBS ...)
# One test executable for every .cpp below a folder of tests/ (FLAT: only in
# the folder itself), registered with CTest. The test framework and the
# standard headers come precompiled.
function(game_tests NAME)
  cmake_parse_arguments(GT "FLAT" "DIR" "LIBS" ${ARGN})
  if(GT_FLAT)
    file(GLOB _srcs CONFIGURE_DEPENDS ${GT_DIR}/*.cpp)
  else()
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${GT_DIR}/*.cpp)
  endif()
  if(NOT _srcs)
    return()
  endif()
  add_executable(${NAME} ${_srcs})
  target_link_libraries(${NAME} PRIVATE ${GT_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${NAME} PRIVATE
    GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Test sources are compiled eight to a unit: each unit loads the large
  # precompiled header once. File-local helpers therefore need names of
  # their own within the test folder.
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # Every test executable compiles with the same flags, so they share one
  # precompiled header instead of building it once each.
  if(NOT TARGET GameTestPch)
    add_library(GameTestPch OBJECT ${CMAKE_SOURCE_DIR}/cmake/TestPchAnchor.cpp)
    target_link_libraries(GameTestPch PRIVATE GTest::gtest)
    target_compile_definitions(GameTestPch PRIVATE
      GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_precompile_headers(GameTestPch PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/TestPch.h)
    target_compile_options(GameTestPch PRIVATE -O0)
    if(GAME_SANITIZE)
      target_compile_options(GameTestPch PRIVATE -fno-sanitize=undefined)
    endif()
  endif()
  target_precompile_headers(${NAME} REUSE_FROM GameTestPch)
  # Test code itself is not worth optimising: the test framework's macros
  # take the compiler two to three times longer at -O2 than at -O0, and the
  # code under test keeps its own library's flags. The undefined-behaviour
  # checks stay on the code under test; in the test code they cost a fifth of
  # its compile time and guard only the tests' own arithmetic. Address checks
  # stay on everywhere, so a test that touches a freed object still stops.
  # In the optimised build the same holds: the code under test is built as a
  # player's game is, the tests that drive it at -O0.
  target_compile_options(${NAME} PRIVATE -O0)
  if(GAME_SANITIZE)
    target_compile_options(${NAME} PRIVATE -fno-sanitize=undefined)
  endif()
  # One CTest test per test suite, found when CTest starts (after the build);
  # each runs without a display. The sanitizer settings come from the test
  # support library (tests/support/SanitizerDefaults.cpp). A single case runs
  # with  tests/<name> --gtest_filter=Suite.Case  in the build folder.
  string(REGEX REPLACE "^test_" "" _top ${NAME})
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_suites.cmake)
  file(GENERATE OUTPUT ${_include} CONTENT
"set(_exe [==[$<TARGET_FILE:${NAME}>]==])
set(_top ${_top})
set(_env SDL_VIDEODRIVER=offscreen)
include([==[${CMAKE_SOURCE_DIR}/cmake/TestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
