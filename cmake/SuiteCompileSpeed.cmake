# What makes the many test sources cheap to compile.
#
# Precompiled headers: GoogleTest and the JSON library take seconds to parse, and every test
# source includes one or both. Each set is compiled once per configuration by a target of its
# own and reused by every target that needs it (REUSE_FROM). The global compile options are the
# same for the owner and the users, so the compiler accepts the one header file for all of them;
# -Winvalid-pch with -Werror turns any mismatch into a failed build, never a silently slow one.
#
# Unity builds: a test target's sources are compiled eight to a unit, so GoogleTest's templates
# are instantiated once per unit rather than once per file. Files of one target then share one
# anonymous namespace: a file that defines a helper under a name another file of its target
# uses too is left out of the units (SKIP_UNITY_BUILD_INCLUSION, set beside the target).
#
#   suite_compile_test_target(<target>)  both, for a target of GoogleTest tests
#   suite_use_json_pch(<target>)         the JSON library, for a library that reads it
#
# The Windows tests under Wine use neither: their files keep their process handling's helpers
# under the same names, and GCC 12 at -O2 takes string concatenations in them, compiled against
# the precompiled headers, for out-of-bounds copies (-Warray-bounds false positives).
include_guard(GLOBAL)

option(SUITE_PRECOMPILED_HEADERS "Compile GoogleTest's and the JSON library's headers once" ON)
option(SUITE_UNITY_TESTS "Compile the test sources in unity units" ON)

set(_suite_pch_source ${CMAKE_CURRENT_LIST_DIR}/pch/Empty.cpp)
set(_suite_pch_standard_headers <algorithm> <cstdint> <functional> <map> <memory> <optional>
                                <sstream> <string> <string_view> <vector>)

# Makes the owner target NAME of the headers HEADERS, linked to LIBRARIES for their include
# folders and definitions, once.
function(_suite_pch_owner name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LIBRARIES")
  if(TARGET ${name})
    return()
  endif()
  add_library(${name} STATIC ${_suite_pch_source})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS} ${_suite_pch_standard_headers})
endfunction()

function(_suite_reuse_pch target owner)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(NOT reused)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

function(suite_compile_test_target target)
  if(SUITE_PRECOMPILED_HEADERS)
    _suite_pch_owner(suite_test_pch HEADERS <gtest/gtest.h> <nlohmann/json.hpp>
                     LIBRARIES GTest::gtest sim_json_headers)
    _suite_reuse_pch(${target} suite_test_pch)
  endif()
  if(SUITE_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

function(suite_use_json_pch target)
  if(SUITE_PRECOMPILED_HEADERS)
    _suite_pch_owner(suite_json_pch HEADERS <nlohmann/json.hpp> LIBRARIES sim_json_headers)
    _suite_reuse_pch(${target} suite_json_pch)
  endif()
endfunction()
