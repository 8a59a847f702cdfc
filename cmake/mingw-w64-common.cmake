# What the two MinGW-w64 toolchain files share. The including file sets SUITE_MINGW_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix variant: its libstdc++ has std::thread and std::mutex, which GoogleTest may use.
set(CMAKE_C_COMPILER ${SUITE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUITE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SUITE_MINGW_TRIPLET}-windres)
# The binutils of the same target: the packaged programs' debug information is split off with
# objcopy, import libraries are made with dlltool, and the checks read images with objdump.
set(CMAKE_OBJCOPY ${SUITE_MINGW_TRIPLET}-objcopy)
set(CMAKE_OBJDUMP ${SUITE_MINGW_TRIPLET}-objdump)
set(CMAKE_STRIP ${SUITE_MINGW_TRIPLET}-strip)
set(CMAKE_DLLTOOL ${SUITE_MINGW_TRIPLET}-dlltool)

# Headers and libraries come from the MinGW sysroot only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link libgcc, libstdc++ and winpthread into every image, so an .exe or .dll needs no MinGW DLL
# next to it (on a real machine as under Wine).
set(SUITE_MINGW_STATIC_LINK "-static -static-libgcc -static-libstdc++")

# Hardened images, every one of them. A stack protector, and string, memory and printf calls
# checked against the size of their buffers where the compiler knows it (MinGW's headers do so in
# optimised code only); the checks' runtime, libssp, is linked statically like the rest. ASLR,
# with the relocation table it needs, and data never executable; on x64 ASLR over the whole
# address space. x86 images say they have no SEH handlers: MinGW emits no SafeSEH table, so
# without the flag Windows would take any address in them that an overflow wrote on the stack
# for a handler.
# package/check-image.sh asserts each of these on every packaged program.
set(SUITE_MINGW_HARDENING_COMPILE "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
set(SUITE_MINGW_HARDENING_LINK "-fstack-protector-strong -Wl,--dynamicbase,--nxcompat")
if(SUITE_ARCH STREQUAL "x64")
  string(APPEND SUITE_MINGW_HARDENING_LINK " -Wl,--high-entropy-va")
else()
  string(APPEND SUITE_MINGW_HARDENING_LINK " -Wl,--no-seh")
endif()
set(CMAKE_C_FLAGS_INIT "${SUITE_MINGW_HARDENING_COMPILE}")
set(CMAKE_CXX_FLAGS_INIT "${SUITE_MINGW_HARDENING_COMPILE}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "${SUITE_MINGW_STATIC_LINK} ${SUITE_MINGW_HARDENING_LINK}")
endforeach()
