# game_module(NAME <folder> [DEPS ...] [PUBLIC_INCLUDES ...])
# One static library per subsystem folder; sources are every .cpp below the
# folder, so a new file needs no edit here.
function(game_module NAME)
  cmake_parse_arguments(GM "" "" "DEPS;PUBLIC_INCLUDES;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${NAME} STATIC ${_srcs})
  target_include_directories(${NAME} PUBLIC ${GM_PUBLIC_INCLUDES})
  target_link_libraries(${NAME} PUBLIC ${GM_DEPS} PRIVATE ${GM_PRIVATE_DEPS})
endfunction()

# game_tests(<name> DIR <folder> LIBS ...)
# One test executable per folder under tests/, registered with CTest.
function(game_tests NAME)
  cmake_parse_arguments(GT "" "DIR" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${GT_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${NAME} ${_srcs})
  target_link_libraries(${NAME} PRIVATE ${GT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${NAME} PRIVATE
    GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Each test runs without a display; the sanitizer settings come from the
  # test support library (tests/support/SanitizerDefaults.cpp).
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
