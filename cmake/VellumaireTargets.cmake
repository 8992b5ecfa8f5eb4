# Helpers shared by every layer's CMakeLists.

macro(vellumaire_optional_subdirectory dir)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
    add_subdirectory(${dir})
  endif()
endmacro()

# Warnings for our own code; -ffp-contract=off keeps float results identical
# whatever the compiler's fusing habits.
function(vellumaire_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                                           -Wno-missing-field-initializers -ffp-contract=off)
  if(VELLUMAIRE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of the Qt-free layers. Its sources see the project root as include root.
function(vellumaire_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  vellumaire_target_options(${name})
endfunction()

# A GoogleTest binary whose cases are registered with ctest one by one.
function(vellumaire_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VELLUMAIRE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VELLUMAIRE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  vellumaire_target_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS qtfree)
endfunction()
