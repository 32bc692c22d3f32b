# The Windows build: one static 64-bit exe, run without a console window, carrying the
# ship icon, its version and its manifest as resources. The Linux install rules (launcher, hicolor
# icons, metainfo) have no place here.
set_target_properties(quorix PROPERTIES WIN32_EXECUTABLE ON)
# Nothing beside the exe but Windows' own DLLs: the C++ and thread runtimes go inside.
# No link time in the header: two builds of one commit are the same bytes.
target_link_options(quorix PRIVATE -static -s -Wl,--no-insert-timestamp)

# The icon comes from the ship's part table, as the Linux icons do, drawn by the same
# writer built for this machine: the exe carries every size Explorer asks for.
set(QUORIX_ICO_SIZES 16 20 24 32 40 48 64 96 128 256)
find_program(QUORIX_HOST_CXX NAMES c++ g++ REQUIRED)
file(GLOB QUORIX_ICON_TOOL_INPUTS CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/icons/* ${PROJECT_SOURCE_DIR}/src/core/*.h
  ${PROJECT_SOURCE_DIR}/src/render/ship_icon.* ${PROJECT_SOURCE_DIR}/src/render/ship_parts.h)
set(icon_tool ${CMAKE_BINARY_DIR}/host/quorix_make_icons)
add_custom_command(OUTPUT ${icon_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${QUORIX_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/packaging/icons
    ${PROJECT_SOURCE_DIR}/packaging/icons/make_icons.cpp ${PROJECT_SOURCE_DIR}/packaging/icons/icon_files.cpp
    ${PROJECT_SOURCE_DIR}/src/render/ship_icon.cpp -o ${icon_tool}
  DEPENDS ${QUORIX_ICON_TOOL_INPUTS}
  COMMENT "Building the icon writer for this machine")
set(QUORIX_ICO ${CMAKE_BINARY_DIR}/quorix.ico)
add_custom_command(OUTPUT ${QUORIX_ICO}
  COMMAND ${icon_tool} --ico ${QUORIX_ICO} ${QUORIX_ICO_SIZES}
  DEPENDS ${icon_tool}
  COMMENT "Drawing the ship icon for Windows")

set(QUORIX_MANIFEST ${CMAKE_BINARY_DIR}/quorix.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quorix.manifest.in ${QUORIX_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quorix.rc.in ${CMAKE_BINARY_DIR}/quorix.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/quorix.rc PROPERTIES OBJECT_DEPENDS "${QUORIX_ICO};${QUORIX_MANIFEST}")
target_sources(quorix PRIVATE ${CMAKE_BINARY_DIR}/quorix.rc ${PROJECT_SOURCE_DIR}/packaging/windows/console.cpp)
target_link_libraries(quorix PRIVATE quorix_warnings)

# Tests and the build's own tools run under Wine, in a prefix of the build's own, made on
# first use, with no display unless a test brings one.
set(CMAKE_CROSSCOMPILING_EMULATOR env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX=${CMAKE_BINARY_DIR}/wine
  ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh)

# What the download and the installer carry beside the exe: the player's README with
# Windows line endings, and the third-party notices, SDL's taken from the tarball its
# build came from (SDL's files are not kept in this tree).
set(QUORIX_SDL3_SOURCE ${PROJECT_SOURCE_DIR}/../shared/sdl3 CACHE PATH
  "The SDL 3 source folder (tarball and SHA256SUMS) the Windows build's SDL comes from")
set(QUORIX_NOTICES ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
add_custom_command(OUTPUT ${QUORIX_NOTICES}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-notices.sh ${QUORIX_SDL3_SOURCE} ${QUORIX_NOTICES}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/windows-notices.sh ${QUORIX_SDL3_SOURCE}/SHA256SUMS
  COMMENT "Gathering the third-party notices")
set(QUORIX_README ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${QUORIX_README}
  COMMAND sed "s/$/\\r/" ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt > ${QUORIX_README}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
  VERBATIM)
add_custom_target(quorix_notices ALL DEPENDS ${QUORIX_NOTICES} ${QUORIX_README})

# The installer, with Debian's NSIS: quorix-<version>-setup.exe in the build folder.
find_program(QUORIX_MAKENSIS makensis)
set(QUORIX_INSTALLER ${CMAKE_BINARY_DIR}/quorix-${PROJECT_VERSION}-setup.exe)
if(QUORIX_MAKENSIS)
  add_custom_command(OUTPUT ${QUORIX_INSTALLER}
    COMMAND ${QUORIX_MAKENSIS} -V2 -NOCD -DVERSION=${PROJECT_VERSION}
      -DVERSION4=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0 -DEXE=$<TARGET_FILE:quorix>
      -DICON=${QUORIX_ICO} -DREADME=${QUORIX_README} -DNOTICES=${QUORIX_NOTICES} -DOUTFILE=${QUORIX_INSTALLER}
      ${PROJECT_SOURCE_DIR}/packaging/windows/quorix.nsi
    DEPENDS quorix ${PROJECT_SOURCE_DIR}/packaging/windows/quorix.nsi ${QUORIX_ICO} ${QUORIX_README} ${QUORIX_NOTICES}
    COMMENT "Packing the installer")
  add_custom_target(quorix_installer ALL DEPENDS ${QUORIX_INSTALLER})
  # The notices and README are quorix_notices' to make: made once, before the installer
  # reads them, not twice at once by two targets of a parallel build.
  add_dependencies(quorix_installer quorix_notices)
else()
  add_custom_target(quorix_installer
    COMMAND ${CMAKE_COMMAND} -E echo "makensis is missing (scripts/install-deps.sh --windows installs nsis)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
