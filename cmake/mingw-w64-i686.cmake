# Cross build for 32-bit Windows with MinGW-w64, for 32-bit touch driver kits. This machine
# cannot execute 32-bit code, so there is no emulator: the images are only checked statically.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(SUITE_MINGW_TRIPLET i686-w64-mingw32)
set(SUITE_ARCH x86)  # as the package names it
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake")
