# Installed layout, with GNUInstallDirs: the game in bin/, its levels and settings in
# share/boxfall/, and the desktop entry, AppStream metadata, icons and manual page where
# desktops and man look for them.
include(GNUInstallDirs)

# The game finds its data from its own folder, so the path is relative: an installed binary
# holds no path of the source or build tree.
set(BOXFALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/boxfall")
file(RELATIVE_PATH BOXFALL_DATA_FROM_PROGRAM "/${CMAKE_INSTALL_BINDIR}" "/${BOXFALL_DATA_DIR}")
target_compile_definitions(boxfall_app PRIVATE
                           BOXFALL_DATA_FROM_PROGRAM="${BOXFALL_DATA_FROM_PROGRAM}")

install(TARGETS boxfall RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/levels" DESTINATION "${BOXFALL_DATA_DIR}"
        FILES_MATCHING PATTERN "*.txt")
install(FILES "${CMAKE_SOURCE_DIR}/data/settings.json" DESTINATION "${BOXFALL_DATA_DIR}")

# Writes FILE.gz beside FILE, compressed as Debian wants it (best, no name or timestamp).
function(boxfall_gzip file)
  execute_process(COMMAND gzip -9nc "${file}" OUTPUT_FILE "${file}.gz" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()

# Texts that carry the version, the application id or the addresses.
set(BOXFALL_HOMEPAGE "https://boxfall.com" CACHE STRING
    "Home page of the game; the metadata names its screenshots below it, in docs/")
set(BOXFALL_DESKTOP_FILE "${CMAKE_BINARY_DIR}/packaging/${BOXFALL_APP_ID}.desktop")
set(BOXFALL_METAINFO_FILE "${CMAKE_BINARY_DIR}/packaging/${BOXFALL_APP_ID}.metainfo.xml")
configure_file(packaging/boxfall.desktop.in "${BOXFALL_DESKTOP_FILE}" @ONLY)
configure_file(packaging/boxfall.metainfo.xml.in "${BOXFALL_METAINFO_FILE}" @ONLY)
configure_file(packaging/boxfall.6.in "${CMAKE_BINARY_DIR}/packaging/boxfall.6" @ONLY)
boxfall_gzip("${CMAKE_BINARY_DIR}/packaging/boxfall.6")
install(FILES "${BOXFALL_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${BOXFALL_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CMAKE_BINARY_DIR}/packaging/boxfall.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# The icons are drawn at build time by the game's own looks, so no image is kept by hand.
if(TARGET boxfall_sdl)
  add_executable(make_icons tools/make_icons.cpp)
  target_link_libraries(make_icons PRIVATE boxfall_sdl)
  set(BOXFALL_ICON_SIZES 48 64 128 256 512)
  set(icon_files)
  foreach(size ${BOXFALL_ICON_SIZES})
    list(APPEND icon_files "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${BOXFALL_APP_ID}.png")
  endforeach()
  add_custom_command(
    OUTPUT ${icon_files}
    COMMAND make_icons "${CMAKE_BINARY_DIR}/icons" "${BOXFALL_APP_ID}" ${BOXFALL_ICON_SIZES}
    DEPENDS make_icons
    COMMENT "Drawing the game's icons"
    VERBATIM)
  add_custom_target(boxfall_icons ALL DEPENDS ${icon_files})
  install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
endif()
