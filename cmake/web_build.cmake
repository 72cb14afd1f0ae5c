# What the browser build makes besides the libraries: the engine and rules tests as wasm
# programs run under node, and the game's page.

enable_testing()
file(GLOB TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(boxfall_test_support INTERFACE)
target_include_directories(boxfall_test_support INTERFACE tests)
if(TEST_SUPPORT_SOURCES)
  target_sources(boxfall_test_support INTERFACE ${TEST_SUPPORT_SOURCES})
endif()

# The areas with no window and no native program; the files left out need the SQLite store.
set(BOXFALL_WASM_TEST_AREAS engine raster playfield flow store screens)
set(BOXFALL_WASM_TEST_SKIPPED tests/engine/prefs_test.cpp tests/store/game_manager_test.cpp
    tests/store/level_progress_test.cpp)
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
  target_link_options(test_${area} PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS=1
                      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  add_test(NAME wasm_${area} COMMAND "${BOXFALL_NODE}" "$<TARGET_FILE:test_${area}>")
  set_tests_properties(wasm_${area} PROPERTIES LABELS wasm)
endforeach()
