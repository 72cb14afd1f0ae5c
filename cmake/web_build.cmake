# What the browser build makes besides the libraries: the engine and rules tests as wasm
# programs run under node, and the game's page.

# The page names its data files itself (they are in its data package); the folder an
# installed program would look in means nothing here.
target_compile_definitions(boxfall_app PRIVATE BOXFALL_DATA_FROM_PROGRAM="data")

if(TARGET GTest::gtest_main)
  enable_testing()
  file(GLOB TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS tests/support/*.cpp)
  add_library(boxfall_test_support INTERFACE)
  target_include_directories(boxfall_test_support INTERFACE tests)
  if(TEST_SUPPORT_SOURCES)
    target_sources(boxfall_test_support INTERFACE ${TEST_SUPPORT_SOURCES})
  endif()

  # The areas with no window and no native program; the files left out need the SQLite store.
  set(BOXFALL_WASM_TEST_AREAS engine raster playfield flow store screens)
  set(BOXFALL_WASM_TEST_SKIPPED tests/engine/prefs_test.cpp tests/engine/prefs_access_test.cpp
      tests/engine/prefs_tables_test.cpp
      tests/store/game_manager_test.cpp tests/store/level_progress_test.cpp)
  list(TRANSFORM BOXFALL_WASM_TEST_SKIPPED PREPEND "${CMAKE_SOURCE_DIR}/")
  foreach(area ${BOXFALL_WASM_TEST_AREAS})
    file(GLOB_RECURSE area_sources CONFIGURE_DEPENDS tests/${area}/*.cpp)
    list(REMOVE_ITEM area_sources ${BOXFALL_WASM_TEST_SKIPPED})
    add_executable(test_${area} ${area_sources})
    target_include_directories(test_${area} PRIVATE tests)
    target_link_libraries(test_${area} PRIVATE boxfall_app boxfall_test_support GTest::gtest_main
                                               GTest::gmock)
    target_compile_definitions(test_${area} PRIVATE BOXFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # Under node with the real file system (the shipped levels, temporary folders); a quicker
    # link than the page's.
    # Tests may throw through the game's code; an exception reaches them as long as both
    # their compile and their link allow it.
    set_target_properties(test_${area} PROPERTIES BOXFALL_EXCEPTIONS ON)
    target_compile_options(test_${area} PRIVATE -fexceptions)
    target_link_options(test_${area} PRIVATE -fexceptions -O1 -sENVIRONMENT=node -sNODERAWFS=1
                        -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
    add_test(NAME wasm_${area} COMMAND "${BOXFALL_NODE}" "$<TARGET_FILE:test_${area}>")
    set_tests_properties(wasm_${area} PROPERTIES LABELS wasm)
  endforeach()
endif()

# Build-time tools run on this machine: a native boxfall_assets, from a native build of this
# tree beside this one unless one is given (scripts/test.sh passes the release build's).
set(BOXFALL_ASSETS_TOOL "" CACHE FILEPATH "A native boxfall_assets; empty: build one")
if(BOXFALL_ASSETS_TOOL)
  set(BOXFALL_ASSETS_DEPENDS "${BOXFALL_ASSETS_TOOL}")
  set(assets_tool "${BOXFALL_ASSETS_TOOL}")
else()
  include(ExternalProject)
  set(host_dir "${CMAKE_BINARY_DIR}/host")
  set(assets_tool "${host_dir}/boxfall_assets")
  set(host_args -DCMAKE_BUILD_TYPE=Release -DBOXFALL_BENCH=OFF -DBOXFALL_WERROR=ON)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND host_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  ExternalProject_Add(boxfall_host_tools
    SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    BINARY_DIR "${host_dir}"
    CMAKE_GENERATOR "${CMAKE_GENERATOR}"
    CMAKE_ARGS ${host_args}
    BUILD_COMMAND "${CMAKE_COMMAND}" --build "${host_dir}" --target boxfall_assets
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${assets_tool}"
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  set(BOXFALL_ASSETS_DEPENDS boxfall_host_tools "${assets_tool}")
endif()

# The page: index.html, the game's script, wasm and data package, icons, manifest and the
# service worker that caches them all.
set(BOXFALL_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(BOXFALL_ATLAS "${CMAKE_BINARY_DIR}/assets/glyphs.bin")
add_custom_command(
  OUTPUT "${BOXFALL_ATLAS}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/assets"
  COMMAND "${assets_tool}" atlas 48 "${BOXFALL_ATLAS}"
  DEPENDS ${BOXFALL_ASSETS_DEPENDS}
  COMMENT "Baking the glyph atlas"
  VERBATIM)
set(BOXFALL_ICON_SIZES 32 180 192 512)
set(BOXFALL_ICONS)
foreach(size ${BOXFALL_ICON_SIZES})
  set(icon "${BOXFALL_PAGE_DIR}/icons/icon-${size}.png")
  add_custom_command(
    OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${BOXFALL_PAGE_DIR}/icons"
    COMMAND "${assets_tool}" icon ${size} "${icon}"
    DEPENDS ${BOXFALL_ASSETS_DEPENDS}
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND BOXFALL_ICONS "${icon}")
endforeach()

# The page is built for size, but the looks are drawn on its first frame: their rasteriser is
# built for speed.
file(GLOB BOXFALL_RASTER_SOURCES CONFIGURE_DEPENDS src/engine/backend/raster/*.cpp)
set_source_files_properties(${BOXFALL_RASTER_SOURCES} TARGET_DIRECTORY boxfall_engine
                            PROPERTIES COMPILE_OPTIONS "-O3;-finline-functions")

file(GLOB BOXFALL_WEB_SOURCES CONFIGURE_DEPENDS src/engine/backend/web/*.cpp)
add_library(boxfall_web STATIC ${BOXFALL_WEB_SOURCES})
target_link_libraries(boxfall_web PUBLIC boxfall_engine)

set(BOXFALL_JS_LIBRARY "${CMAKE_SOURCE_DIR}/src/engine/backend/web/web_library.js")
set(BOXFALL_PRE_JS "${CMAKE_SOURCE_DIR}/src/engine/backend/web/store_claim.js")
file(GLOB BOXFALL_LEVEL_FILES CONFIGURE_DEPENDS data/levels/*)
# The page's data (levels, settings, glyph atlas) packed into one archive compiled into the
# program: the page needs no file system, and its data comes in the packed wasm.
set(BOXFALL_PACK "${CMAKE_BINARY_DIR}/page_data.tar")
add_custom_command(
  OUTPUT "${BOXFALL_PACK}"
  COMMAND "${CMAKE_COMMAND}" -DLEVELS=${CMAKE_SOURCE_DIR}/data/levels
          -DSETTINGS=${CMAKE_SOURCE_DIR}/data/settings.json -DATLAS=${BOXFALL_ATLAS}
          -DSTAGE=${CMAKE_BINARY_DIR}/page_data -DOUTPUT=${BOXFALL_PACK}
          -P "${CMAKE_SOURCE_DIR}/cmake/web_pack.cmake"
  DEPENDS ${BOXFALL_LEVEL_FILES} "${CMAKE_SOURCE_DIR}/data/settings.json" "${BOXFALL_ATLAS}"
          "${CMAKE_SOURCE_DIR}/cmake/web_pack.cmake"
  COMMENT "Packing the page's data"
  VERBATIM)
set(BOXFALL_PACK_SOURCE "${CMAKE_BINARY_DIR}/page_data.cpp")
add_custom_command(
  OUTPUT "${BOXFALL_PACK_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -DINPUT=${BOXFALL_PACK} -DOUTPUT=${BOXFALL_PACK_SOURCE}
          -DHEADER=app/page_data.hpp -DNAMESPACE=page -DFUNCTION=DataArchive
          -P "${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake"
  DEPENDS "${BOXFALL_PACK}" "${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake"
  COMMENT "Embedding the page's data"
  VERBATIM)
add_executable(boxfall src/app/web_main.cpp "${BOXFALL_PACK_SOURCE}")
target_link_libraries(boxfall PRIVATE boxfall_app boxfall_web)
set_target_properties(boxfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${BOXFALL_PAGE_DIR}"
  LINK_DEPENDS "${BOXFALL_JS_LIBRARY};${BOXFALL_PRE_JS}")
target_link_options(boxfall PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sFILESYSTEM=0
  "SHELL:--js-library ${BOXFALL_JS_LIBRARY}"
  "SHELL:--pre-js ${BOXFALL_PRE_JS}")

set(BOXFALL_SHELL_FILES "${CMAKE_SOURCE_DIR}/web/index.html"
    "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_SOURCE_DIR}/web/sw.js.in")
# The wasm as the page fetches it: gzip, which the browser unpacks as it arrives
# (DecompressionStream); a server without compression then sends a third of the bytes.
find_program(BOXFALL_GZIP gzip REQUIRED)
set(BOXFALL_PACKED_WASM "${BOXFALL_PAGE_DIR}/boxfall.wasm.gz")
add_custom_command(
  OUTPUT "${BOXFALL_PACKED_WASM}"
  COMMAND "${BOXFALL_GZIP}" -9 -n -k -f "${BOXFALL_PAGE_DIR}/boxfall.wasm"
  DEPENDS boxfall
  COMMENT "Packing the wasm"
  VERBATIM)
add_custom_command(
  OUTPUT "${BOXFALL_PAGE_DIR}/sw.js"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE=${CMAKE_SOURCE_DIR}/web -DPAGE=${BOXFALL_PAGE_DIR}
          -P "${CMAKE_SOURCE_DIR}/cmake/web_page.cmake"
  DEPENDS boxfall "${BOXFALL_PACKED_WASM}" ${BOXFALL_ICONS} ${BOXFALL_SHELL_FILES}
          "${CMAKE_SOURCE_DIR}/cmake/web_page.cmake"
  COMMENT "Writing the page and its service worker"
  VERBATIM)
add_custom_target(boxfall_page ALL DEPENDS "${BOXFALL_PAGE_DIR}/sw.js")
