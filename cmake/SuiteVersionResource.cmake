# suite_add_version_resource(<target> FILE_DESCRIPTION <text> [ORIGINAL_FILENAME <name>]
#                            [INTERNAL_NAME <name>] [PRODUCT_NAME <text>]
#                            [EXECUTION_LEVEL asInvoker|requireAdministrator]
#                            [DPI_AWARE] [COMMON_CONTROLS])
#
# Gives a Windows executable or DLL its version resource: the suite's version (the top-level
# project()'s, the one place it is written), Norvik as the company, and the descriptions given.
# ORIGINAL_FILENAME defaults to <target>.exe (.dll for a library), INTERNAL_NAME to the
# target's name, PRODUCT_NAME to "Norvik <INTERNAL_NAME>".
#
# EXECUTION_LEVEL gives an executable its application manifest as well (AppManifest.xml.in):
# that level, Windows 7 to 11 as supported systems, per-monitor DPI awareness with DPI_AWARE,
# and version 6 of the common controls with COMMON_CONTROLS. Windows treats a program without
# one as a legacy program: it scales the monitor rectangles it reports to it, and redirects a
# 32-bit program's writes to Program Files and HKLM to the user's VirtualStore.
include_guard(GLOBAL)

enable_language(RC)

set(SUITE_VERSION_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/VersionResource.rc.in")
set(SUITE_MANIFEST_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/AppManifest.xml.in")

# Per monitor v2 where Windows 10 1703 and later know it, per monitor on Windows 8.1 and 10
# before it, and "true/pm" for Windows 7 and 8, which read only dpiAware and take it as
# system-aware.
string(CONCAT SUITE_MANIFEST_DPI
       "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
       "    <windowsSettings>\n"
       "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
       "true/pm</dpiAware>\n"
       "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
       "PerMonitorV2, PerMonitor</dpiAwareness>\n"
       "    </windowsSettings>\n"
       "  </application>\n")
string(CONCAT SUITE_MANIFEST_COMMON_CONTROLS
       "  <dependency>\n"
       "    <dependentAssembly>\n"
       "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
       "version=\"6.0.0.0\" processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" "
       "language=\"*\"/>\n"
       "    </dependentAssembly>\n"
       "  </dependency>\n")

function(suite_add_version_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "DPI_AWARE;COMMON_CONTROLS"
                        "FILE_DESCRIPTION;ORIGINAL_FILENAME;INTERNAL_NAME;PRODUCT_NAME;EXECUTION_LEVEL"
                        "")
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
  set(SUITE_MANIFEST_RESOURCE "")
  if(arg_EXECUTION_LEVEL)
    if(NOT type STREQUAL "EXECUTABLE")
      message(FATAL_ERROR "suite_add_version_resource(${target}): a manifest is for programs")
    endif()
    if(NOT arg_EXECUTION_LEVEL MATCHES "^(asInvoker|requireAdministrator)$")
      message(FATAL_ERROR "suite_add_version_resource(${target}): unknown EXECUTION_LEVEL "
                          "${arg_EXECUTION_LEVEL}")
    endif()
    set(SUITE_MANIFEST_FILENAME "${arg_ORIGINAL_FILENAME}")
    set(SUITE_MANIFEST_NAME "${arg_INTERNAL_NAME}")
    set(SUITE_MANIFEST_LEVEL "${arg_EXECUTION_LEVEL}")
    # The toolchain's x86 or x64, as a manifest names them.
    string(REPLACE x64 amd64 SUITE_MANIFEST_ARCH "${SUITE_ARCH}")
    set(SUITE_MANIFEST_EXTRA "")
    if(arg_DPI_AWARE)
      string(APPEND SUITE_MANIFEST_EXTRA "${SUITE_MANIFEST_DPI}")
    endif()
    if(arg_COMMON_CONTROLS)
      string(APPEND SUITE_MANIFEST_EXTRA "${SUITE_MANIFEST_COMMON_CONTROLS}")
    endif()
    set(manifest "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
    configure_file("${SUITE_MANIFEST_TEMPLATE}" "${manifest}" @ONLY)
    # Resource 1 of type RT_MANIFEST (24): the one Windows reads for a program. It replaces the
    # default manifest MinGW links into every program.
    set(SUITE_MANIFEST_RESOURCE "1 24 \"${manifest}\"")
  endif()

  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${SUITE_VERSION_TEMPLATE}" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()
