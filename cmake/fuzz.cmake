# The fuzz targets of tests/fuzz/: each <name>_fuzz.cpp is one program, fuzz_<name>. With
# BOXFALL_FUZZ (clang with libFuzzer, the fuzz preset) they are fuzzers and the whole build is
# instrumented for them; otherwise each is built with a replay main, and the test suite runs it
# over its seed corpus and its saved findings (tests/fuzz/corpus/<name>, tests/fuzz/findings/<name>).

set(FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)

if(BOXFALL_FUZZ)
  # Comparisons are traced for the fuzzer only where input is read; the frame loop, the rules
  # and the screens compare nothing it feeds them, and tracing them would take most of a run.
  file(GLOB_RECURSE FUZZ_UNTRACED CONFIGURE_DEPENDS
       src/engine/*.cpp src/playfield/*.cpp src/flow/*.cpp src/screens/*.cpp src/ads/*.cpp
       src/scene/*.cpp)
  list(FILTER FUZZ_UNTRACED EXCLUDE REGEX "src/scene/settings|src/scene/operations")
  set_source_files_properties(${FUZZ_UNTRACED} PROPERTIES
                              COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
endif()
file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${FUZZ_DIR}/*_fuzz.cpp)

add_library(boxfall_fuzz_support STATIC ${FUZZ_DIR}/fuzz_support.cpp)
target_include_directories(boxfall_fuzz_support PUBLIC tests)
target_link_libraries(boxfall_fuzz_support PUBLIC boxfall_app)
target_compile_definitions(boxfall_fuzz_support PRIVATE BOXFALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_custom_target(fuzz_targets)
foreach(source ${FUZZ_TARGET_SOURCES})
  get_filename_component(file_name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${file_name})
  if(BOXFALL_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name} ${source} ${FUZZ_DIR}/replay_main.cpp)
    add_test(NAME fuzz_replay_${name}
             COMMAND fuzz_${name} ${FUZZ_DIR}/corpus/${name} ${FUZZ_DIR}/findings/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS unit)
  endif()
  target_link_libraries(fuzz_${name} PRIVATE boxfall_fuzz_support)
  add_dependencies(fuzz_targets fuzz_${name})
endforeach()
