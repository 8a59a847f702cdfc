# suite_add_wine_test(<target> [NAME <test name>] [ARGS <arg>...] [TIMEOUT <seconds>]
#                     [LABELS <label>...] [MONITORS <layout>])
#
# Registers a Windows test executable with CTest. The test runs through
# CMAKE_CROSSCOMPILING_EMULATOR (tools/wine/wine-run.sh) in the folder the executable is built
# in, and the DLLs the target links to are copied next to it after each build, because Windows
# looks for a program's DLLs in the program's own folder first. MONITORS runs the test on several
# monitors, e.g. "1024x768+0+0*,1280x1024-1280+0" (see tools/wine/wine-run.sh). NAME (default: the
# target's name) registers one executable more than once, e.g. on different layouts.
# A build without an emulator (the 32-bit one: nothing here executes 32-bit code) registers
# nothing and leaves the executable out of the default build.
include_guard(GLOBAL)

set(SUITE_WINE_TEST_TIMEOUT 300 CACHE STRING "Default CTest time-out of one Wine test, seconds")
# A prefix runs one program at a time, and a Wine test mostly waits on real timers: with two
# prefixes two tests run at once. The tests take them in turn, in the order they are added.
set(SUITE_WINE_PREFIXES 2 CACHE STRING "Wine prefixes the build's Wine tests are spread over")

function(suite_add_wine_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;TIMEOUT;MONITORS" "ARGS;LABELS")
  if(NOT arg_NAME)
    set(arg_NAME ${target})
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "suite_add_wine_test: ${target} is not a target")
  endif()
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    return()
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${SUITE_WINE_TEST_TIMEOUT})
  endif()
  # The runner stops the program a little before CTest would kill the runner, so that it can
  # still shut its X server and wineserver down.
  math(EXPR runner_timeout "${arg_TIMEOUT} - 15")
  if(runner_timeout LESS 5)
    set(runner_timeout 5)
  endif()

  get_property(added GLOBAL PROPERTY SUITE_WINE_TESTS_ADDED)
  if(NOT added)
    set(added 0)
  endif()
  math(EXPR prefix "${added} % ${SUITE_WINE_PREFIXES}")
  math(EXPR added "${added} + 1")
  set_property(GLOBAL PROPERTY SUITE_WINE_TESTS_ADDED ${added})

  set(labels wine ${arg_LABELS})
  set(environment "SUITE_WINE_TIMEOUT=${runner_timeout}"
                  "SUITE_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix-${prefix}")
  if(arg_MONITORS)
    list(APPEND environment "SUITE_WINE_MONITORS=${arg_MONITORS}")
    list(APPEND labels monitors)
  endif()

  get_target_property(dlls_copied ${target} SUITE_DLLS_COPIED)
  if(NOT dlls_copied)
    add_custom_command(
      TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} "-DSUITE_DLLS=$<TARGET_RUNTIME_DLLS:${target}>"
              "-DSUITE_DESTINATION=$<TARGET_FILE_DIR:${target}>" -P
              "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CopyRuntimeDlls.cmake"
      VERBATIM)
    set_target_properties(${target} PROPERTIES SUITE_DLLS_COPIED TRUE)
  endif()

  add_test(
    NAME ${arg_NAME}
    COMMAND ${target} ${arg_ARGS}
    WORKING_DIRECTORY "$<TARGET_FILE_DIR:${target}>")
  set_tests_properties(
    ${arg_NAME}
    PROPERTIES TIMEOUT ${arg_TIMEOUT}
               ENVIRONMENT "${environment}"
               LABELS "${labels}"
               # The tests of one prefix take turns; the build's other tests run beside them.
               RESOURCE_LOCK wineprefix-${prefix})
endfunction()
