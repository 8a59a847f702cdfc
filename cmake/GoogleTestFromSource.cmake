# GoogleTest and GoogleMock for the Windows build, compiled with the cross compiler from the
# sources Debian ships (googletest package). Exposes GTest::gtest, GTest::gtest_main,
# GTest::gmock and GTest::gmock_main as find_package(GTest) does on the native build.
include_guard(GLOBAL)

set(SUITE_GOOGLETEST_SOURCE_DIR "/usr/src/googletest"
    CACHE PATH "GoogleTest source tree to build for the target platform")
if(NOT EXISTS "${SUITE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "No GoogleTest sources in ${SUITE_GOOGLETEST_SOURCE_DIR}; "
                      "run scripts/setup.sh (package googletest)")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(gtest_build_tests OFF CACHE BOOL "" FORCE)
set(gtest_build_samples OFF CACHE BOOL "" FORCE)

# Our warning options (-Werror above all) are directory options the subdirectory would inherit;
# GoogleTest's own sources are not written for them, so hide them while it is added.
get_directory_property(_suite_saved_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory("${SUITE_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/_deps/googletest"
                 EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${_suite_saved_compile_options}")
unset(_suite_saved_compile_options)

foreach(_suite_gtest_lib IN ITEMS gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${_suite_gtest_lib})
    add_library(GTest::${_suite_gtest_lib} ALIAS ${_suite_gtest_lib})
  endif()
endforeach()
unset(_suite_gtest_lib)

include("${CMAKE_CURRENT_LIST_DIR}/SuiteWineTest.cmake")
