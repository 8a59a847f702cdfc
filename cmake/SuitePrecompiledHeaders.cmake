# Precompiled headers. GoogleTest and the JSON library take seconds to parse, and every test
# source includes one or both: each set is compiled once per configuration, by a target of its
# own, and reused by every target that needs it (REUSE_FROM). The global compile options are the
# same for the owner and the users, so the compiler accepts the one header file for all of them;
# -Winvalid-pch with -Werror turns any mismatch into a failed build, never a silent slow one.
#
#   suite_use_test_pch(<target>)   GoogleTest, the JSON library and the standard headers
#   suite_use_json_pch(<target>)   the JSON library and the standard headers
include_guard(GLOBAL)

option(SUITE_PRECOMPILED_HEADERS "Compile GoogleTest's and the JSON library's headers once" ON)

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
  if(NOT SUITE_PRECOMPILED_HEADERS)
    return()
  endif()
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(reused)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

function(suite_use_test_pch target)
  if(SUITE_PRECOMPILED_HEADERS)
    _suite_pch_owner(suite_test_pch HEADERS <gtest/gtest.h> <nlohmann/json.hpp>
                     LIBRARIES GTest::gtest sim_json_headers)
  endif()
  _suite_reuse_pch(${target} suite_test_pch)
endfunction()

function(suite_use_json_pch target)
  if(SUITE_PRECOMPILED_HEADERS)
    _suite_pch_owner(suite_json_pch HEADERS <nlohmann/json.hpp> LIBRARIES sim_json_headers)
  endif()
  _suite_reuse_pch(${target} suite_json_pch)
endfunction()
