# Cross build for 64-bit Windows with MinGW-w64; the programs run under Wine for tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SUITE_MINGW_TRIPLET x86_64-w64-mingw32)

# The -posix variant: its libstdc++ has std::thread and std::mutex, which GoogleTest may use.
set(CMAKE_C_COMPILER ${SUITE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUITE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SUITE_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW sysroot only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link libgcc, libstdc++ and winpthread into every image, so an .exe or .dll needs no MinGW DLL
# next to it (on a real machine as under Wine).
set(SUITE_MINGW_STATIC_LINK "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${SUITE_MINGW_STATIC_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${SUITE_MINGW_STATIC_LINK}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${SUITE_MINGW_STATIC_LINK}")

# add_test(COMMAND <target>) and try_run start Windows executables through Wine. The path is
# taken from this file's place, which also holds inside try_compile projects.
get_filename_component(SUITE_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../tools/wine/wine-run.sh"
                       ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SUITE_WINE_RUN}")
