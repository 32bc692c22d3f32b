# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix thread model, so
# std::thread and std::mutex work as on Linux).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORIX_MINGW_TRIPLE}-windres)

# Libraries and headers come from the target's own root and the prefixes given
# (SDL 3 built for Windows); programs still run from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

