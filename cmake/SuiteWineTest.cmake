# suite_add_wine_test(<target> [NAME <test name>] [ARGS <arg>...] [TIMEOUT <seconds>]
#                     [LABELS <label>...] [MONITORS <layout>])
#
# Registers a Windows test executable with CTest. The test runs through
# CMAKE_CROSSCOMPILING_EMULATOR (tools/wine/wine-run.sh) in the folder the executable is built
# in, and the DLLs the target links to are copied next to it after each build, because Windows
# looks for a program's DLLs in the program's own folder first. MONITORS runs the test on several
# monitors, e.g. "1024x768+0+0*,1280x1024-1280+0" (see tools/wine/wine-run.sh). NAME (default: the
# target's name) registers one executable more than once, e.g. on different layouts.
# LABELS "dpi" (or "dialogs") registers the test once more for each of SUITE_WINE10_DPIS (and
# "dialogs" at 96 too), as NAME@144dpi and so on: under Wine 10 (the chroot SUITE_WINE10_ROOT,
# made by scripts/wine10-root.sh) at that LogPixels, labelled "wine10", on prefixes of their own.
# LABELS "scaled" registers only those. The win test preset leaves label "wine10" out; the
# win-dpi one (scripts/test-dpi.sh) runs only it.
# A build without an emulator (the 32-bit one: nothing here executes 32-bit code) registers
# nothing and leaves the executable out of the default build.
include_guard(GLOBAL)

set(SUITE_WINE_TEST_TIMEOUT 300 CACHE STRING "Default CTest time-out of one Wine test, seconds")
# A prefix runs one program at a time, and a Wine test mostly waits on real timers: with two
# prefixes two tests run at once. The tests take them in turn, in the order they are added.
set(SUITE_WINE_PREFIXES 2 CACHE STRING "Wine prefixes the build's Wine tests are spread over")
if(DEFINED ENV{SUITE_WINE10_ROOT})
  set(suite_wine10_root "$ENV{SUITE_WINE10_ROOT}")
else()
  set(suite_wine10_root /var/cache/suite-wine10)
endif()
set(SUITE_WINE10_ROOT "${suite_wine10_root}" CACHE PATH
    "The Debian 13 chroot with Wine 10 the display-scaling tests run under")
set(SUITE_WINE10_DPIS 120 144 CACHE STRING "The LogPixels the display-scaling tests run at")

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

  set(runs)
  if(NOT "scaled" IN_LIST arg_LABELS)
    list(APPEND runs host)
  endif()
  if("dialogs" IN_LIST arg_LABELS)
    list(APPEND runs 96)
  endif()
  if("dpi" IN_LIST arg_LABELS OR "dialogs" IN_LIST arg_LABELS OR "scaled" IN_LIST arg_LABELS)
    list(APPEND runs ${SUITE_WINE10_DPIS})
  endif()
  list(REMOVE_DUPLICATES runs)
  foreach(run IN LISTS runs)
    if(run STREQUAL "host")
      set(name ${arg_NAME})
      set(run_environment ${environment})
      set(run_labels ${labels})
      set(lock wineprefix-${prefix})
    else()
      # The runner names the prefix after the Wine and the LogPixels (wineprefix10-144-0).
      set(name ${arg_NAME}@${run}dpi)
      set(run_environment ${environment} "SUITE_WINE_ROOT=${SUITE_WINE10_ROOT}"
                          "SUITE_WINE_LOGPIXELS=${run}")
      set(run_labels ${labels} wine10)
      set(lock wineprefix10-${run}-${prefix})
    endif()
    add_test(
      NAME ${name}
      COMMAND ${target} ${arg_ARGS}
      WORKING_DIRECTORY "$<TARGET_FILE_DIR:${target}>")
    set_tests_properties(
      ${name}
      PROPERTIES TIMEOUT ${arg_TIMEOUT}
                 ENVIRONMENT "${run_environment}"
                 LABELS "${run_labels}"
                 # The tests of one prefix take turns; the build's other tests run beside them.
                 # One test's runs share the files it keeps in the build folder: they take turns
                 # too.
                 RESOURCE_LOCK "${lock};${arg_NAME}")
  endforeach()
endfunction()
