# The SDL2 desktop backend: window, drawing, input and sound. Skipped when BOXFALL_SDL is off
# or SDL2 (with SDL2_ttf, libpng, and SDL2_image for its tests) is not installed; the game then
# runs headless only.

# The backend's test program is made by the top-level test loop after this file is read:
# link it once the whole directory has been processed. Without the backend its tests compile
# to a skip.
function(boxfall_link_backend_tests)
  if(TARGET test_backend AND TARGET boxfall_sdl)
    target_link_libraries(test_backend PRIVATE boxfall_sdl)
    target_compile_definitions(test_backend PRIVATE BOXFALL_HAVE_SDL=1)
  endif()
  # The tests read the screenshots back with SDL2_image; the game only writes them.
  foreach(area backend desktop)
    if(TARGET test_${area} AND TARGET boxfall_sdl)
      target_link_libraries(test_${area} PRIVATE SDL2_image::SDL2_image)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL boxfall_link_backend_tests)

if(NOT BOXFALL_SDL)
  return()
endif()

find_package(SDL2 CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
find_package(SDL2_image CONFIG QUIET)
find_package(PNG QUIET)
if(NOT TARGET SDL2::SDL2 OR NOT TARGET SDL2_ttf::SDL2_ttf OR NOT TARGET SDL2_image::SDL2_image
   OR NOT TARGET PNG::PNG)
  message(STATUS "SDL2, SDL2_ttf, SDL2_image or libpng not found: "
                 "building without the desktop backend")
  return()
endif()

set(BOXFALL_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    CACHE FILEPATH "TrueType font embedded into the game")
if(NOT EXISTS "${BOXFALL_FONT_FILE}")
  message(STATUS "Font ${BOXFALL_FONT_FILE} not found (fonts-dejavu-core): "
                 "building without the desktop backend")
  return()
endif()

# The font is compiled in, so the game never opens a font file at run time.
set(BOXFALL_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/embedded_font.cpp")
add_custom_command(
  OUTPUT "${BOXFALL_FONT_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -DINPUT=${BOXFALL_FONT_FILE} -DOUTPUT=${BOXFALL_FONT_SOURCE}
          -DHEADER=engine/backend/sdl/embedded_font.hpp -DNAMESPACE=engine::sdl
          -DFUNCTION=EmbeddedFont -P "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake"
  DEPENDS "${BOXFALL_FONT_FILE}" "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake"
  COMMENT "Embedding the font ${BOXFALL_FONT_FILE}"
  VERBATIM)

file(GLOB BOXFALL_SDL_SOURCES CONFIGURE_DEPENDS
     "${CMAKE_CURRENT_LIST_DIR}/../src/engine/backend/sdl/*.cpp")
add_library(boxfall_sdl STATIC ${BOXFALL_SDL_SOURCES} "${BOXFALL_FONT_SOURCE}")
# PNG files (screenshots, icons) are written with libpng, which the font library loads
# anyway; SDL2_image would bring a dozen image libraries into every start of the game.
target_link_libraries(boxfall_sdl PUBLIC boxfall_engine SDL2::SDL2 SDL2_ttf::SDL2_ttf PNG::PNG)
