# Stamps the site's page, worker and manifest: @QUORIX_WASM_BYTES@ is the module's size,
# @QUORIX_BUILD@ names this build (its version and the module's and script's hash, so a
# new build gets a cache of its own), @QUORIX_VERSION@ the version. Then writes the
# module and its script precompressed beside themselves: gzip -9 (-n: no name or time,
# so the same build gives the same bytes), and brotli where Debian's tool is installed.
#   cmake -DSOURCE=web -DSITE=DIR -DVERSION=V -DFILES="a;b" -P site.cmake
file(SIZE ${SITE}/quorix.wasm wasm_bytes)
file(SHA256 ${SITE}/quorix.wasm wasm_hash)
file(SHA256 ${SITE}/quorix.js js_hash)
string(SHA256 build_hash "${wasm_hash}${js_hash}")
string(SUBSTRING ${build_hash} 0 12 build_hash)
foreach(f ${FILES})
  file(READ ${SOURCE}/${f} text)
  string(REPLACE "@QUORIX_WASM_BYTES@" "${wasm_bytes}" text "${text}")
  string(REPLACE "@QUORIX_BUILD@" "${VERSION}-${build_hash}" text "${text}")
  string(REPLACE "@QUORIX_VERSION@" "${VERSION}" text "${text}")
  file(WRITE ${SITE}/${f} "${text}")
endforeach()

find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
foreach(f quorix.wasm quorix.js)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${f} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${f} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${f}")
    endif()
  else()
    file(REMOVE ${SITE}/${f}.br)  # never a stale one beside a new module
  endif()
endforeach()
