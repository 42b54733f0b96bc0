# kelvara_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
#
# Builds one GoogleTest executable linked with the shared test main and
# registers every test case with CTest, each in a configuration folder of
# the test program's own. The test main completes the environment (it is set
# there because CTest keeps only one variable of a discovered test's list):
# offscreen platform, fixed locale and time zone, no sound output, and a
# fresh private configuration folder per test process.
find_package(GTest REQUIRED)
include(GoogleTest)

set(KELVARA_TEST_CONFIG_ROOT ${CMAKE_BINARY_DIR}/test-config)

function(kelvara_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE kelvara_test_main ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  file(MAKE_DIRECTORY ${KELVARA_TEST_CONFIG_ROOT}/${T_NAME})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "XDG_CONFIG_HOME=${KELVARA_TEST_CONFIG_ROOT}/${T_NAME}")
endfunction()

# kelvara_folder_test(<name> LIBS <targets...>)
#
# One test program per test folder, made of its *_test.cpp files.
function(kelvara_folder_test name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(sources)
    kelvara_add_test(NAME ${name} SOURCES ${sources} LIBS ${F_LIBS})
  endif()
endfunction()
