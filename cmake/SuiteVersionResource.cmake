# suite_add_version_resource(<target> FILE_DESCRIPTION <text> [ORIGINAL_FILENAME <name>]
#                            [INTERNAL_NAME <name>] [PRODUCT_NAME <text>])
#
# Gives a Windows executable or DLL its version resource: the suite's version (the top-level
# project()'s, the one place it is written), Norvik as the company, and the descriptions given.
# ORIGINAL_FILENAME defaults to <target>.exe (.dll for a library), INTERNAL_NAME to the
# target's name, PRODUCT_NAME to "Norvik <INTERNAL_NAME>".
include_guard(GLOBAL)

enable_language(RC)

set(SUITE_VERSION_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/VersionResource.rc.in")

function(suite_add_version_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
                        "FILE_DESCRIPTION;ORIGINAL_FILENAME;INTERNAL_NAME;PRODUCT_NAME" "")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "suite_add_version_resource: ${target} is not a target")
  endif()
  if(NOT arg_FILE_DESCRIPTION)
    message(FATAL_ERROR "suite_add_version_resource(${target}): FILE_DESCRIPTION is required")
  endif()
  if(NOT CMAKE_PROJECT_VERSION_TWEAK MATCHES "^[0-9]+$")
    message(FATAL_ERROR "suite_add_version_resource: the project's version needs four parts")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(SUITE_VERSION_FILETYPE "0x1L")  # VFT_APP
    set(suffix ".exe")
  else()
    set(SUITE_VERSION_FILETYPE "0x2L")  # VFT_DLL
    set(suffix ".dll")
  endif()
  if(NOT arg_INTERNAL_NAME)
    set(arg_INTERNAL_NAME ${target})
  endif()
  if(NOT arg_ORIGINAL_FILENAME)
    set(arg_ORIGINAL_FILENAME "${target}${suffix}")
  endif()
  if(NOT arg_PRODUCT_NAME)
    set(arg_PRODUCT_NAME "Norvik ${arg_INTERNAL_NAME}")
  endif()

  set(SUITE_VERSION_COMPANY "Norvik")
  set(SUITE_VERSION_TEXT "${CMAKE_PROJECT_VERSION}")
  string(REPLACE "." "," SUITE_VERSION_COMMAS "${CMAKE_PROJECT_VERSION}")
  set(SUITE_VERSION_FILE_DESCRIPTION "${arg_FILE_DESCRIPTION}")
  set(SUITE_VERSION_ORIGINAL_FILENAME "${arg_ORIGINAL_FILENAME}")
  set(SUITE_VERSION_INTERNAL_NAME "${arg_INTERNAL_NAME}")
  set(SUITE_VERSION_PRODUCT_NAME "${arg_PRODUCT_NAME}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${SUITE_VERSION_TEMPLATE}" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()
