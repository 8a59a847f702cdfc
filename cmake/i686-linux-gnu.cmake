# The portable logic and its native tests as 32-bit code: i686 Linux, linked statically and run
# under user-mode emulation, because this machine's kernel executes no 32-bit code itself. The
# pointers, `long` and alignment are those of the x86 Windows programs, except that i386 Linux
# aligns 64-bit integers to 4 bytes where Windows x86 uses 8.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SUITE_LINUX_TRIPLET i686-linux-gnu)

set(CMAKE_C_COMPILER ${SUITE_LINUX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SUITE_LINUX_TRIPLET}-g++)
find_program(SUITE_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_QEMU_I386})

# Headers and libraries from the i686 sysroot; header-only libraries (nlohmann-json) and build
# tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_LINUX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Static: a static program starts in a tenth of a second under the emulator and needs no 32-bit
# loader or libraries on the host.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
