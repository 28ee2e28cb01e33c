# sorvik_module(<name> [DEPENDS <targets>...])
# A module is the library of the sources in its folder and, when it has any, the test program of
# the sources in its tests/ folder. Headers are included as "<Module>/<Type>.hpp".
function(sorvik_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(SORVIK_BUILD_TESTS AND tests)
    add_executable(${name}Tests ${tests})
    target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_DEPENDS} GTest::gmock GTest::gtest_main)
    add_dependencies(${name}Tests SorvikResources)
    gtest_discover_tests(${name}Tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
  endif()
endfunction()
