# Building for the browser with Debian's emscripten: its own toolchain file, found beside
# emcc, plus what this emscripten (3.1.6) lacks for SDL 3.2: the EM_JS_DEPS macro and
# std::bit_cast (web/em_compat.h, web/cxx_compat.h). The page runs without threads.
# EM_CACHE must name a writable copy of emscripten's cache (the package's is read only).
find_program(QUORIX_EMCC emcc REQUIRED)
file(REAL_PATH "${QUORIX_EMCC}" QUORIX_EMCC)
get_filename_component(QUORIX_EMSCRIPTEN_ROOT "${QUORIX_EMCC}" DIRECTORY)
include("${QUORIX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

get_filename_component(QUORIX_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}/../web" ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-include ${QUORIX_WEB_DIR}/em_compat.h")
set(CMAKE_CXX_FLAGS_INIT "-include ${QUORIX_WEB_DIR}/em_compat.h -include ${QUORIX_WEB_DIR}/cxx_compat.h")
set(SDL_THREADS OFF CACHE BOOL "The page has no shared memory")
set(SDL_PTHREADS OFF CACHE BOOL "The page has no shared memory")
