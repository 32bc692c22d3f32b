# Cross-building for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; the programs
# run under qemu-user-static. Only the game without a
# window is built (no SDL for the target here): the rules, the store, the replays and
# their tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Linked statically, so qemu needs no library prefix: with one (-L) it looks each absolute
# path up under the prefix first, and the store's walk of a folder from / went astray.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QUORIX_HEADLESS ON CACHE BOOL "" FORCE)
