# Cross build for 64-bit Windows with MinGW-w64; the programs run under Wine for tests.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SUITE_MINGW_TRIPLET x86_64-w64-mingw32)
set(SUITE_ARCH x64)  # as the package names it
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake")

# add_test(COMMAND <target>) and try_run start Windows executables through Wine. The path is
# taken from this file's place, which also holds inside try_compile projects.
get_filename_component(SUITE_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/wine/wine-run.sh"
                       ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SUITE_WINE_RUN}")
