# The browser build with Debian's emscripten (3.1.6): what its frozen toolchain needs.
# Its C++ library is libc++ 13 (coroutines still under std::experimental, see
# engine/time/coroutine.hpp). The game catches no exception, so the page is built without
# them: every call would otherwise go through the glue's exception wrappers, a third of the
# wasm. The tests, which do catch, turn them on for themselves (web_build.cmake).
target_compile_options(boxfall_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:BOXFALL_EXCEPTIONS>>>:-fno-exceptions>
    -Wno-deprecated-experimental-coroutine)

# emcc's optimising link steps run node tools whose modules are Debian's node packages.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# nlohmann/json is header-only; the toolchain finds no package outside its sysroot. Only its
# own folder goes on the include path: the rest of /usr/include is the host's C library.
find_path(BOXFALL_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(BOXFALL_JSON_INCLUDE "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${BOXFALL_JSON_INCLUDE}")
file(CREATE_LINK "${BOXFALL_NLOHMANN_DIR}/nlohmann" "${BOXFALL_JSON_INCLUDE}/nlohmann" SYMBOLIC)
add_library(boxfall_json INTERFACE)
target_include_directories(boxfall_json SYSTEM INTERFACE "${BOXFALL_JSON_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS boxfall_json)

# GoogleTest from the sources Debian ships (package googletest), built for wasm. Without them
# (the play command installs only what the game needs) the page builds with no tests.
set(BOXFALL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(EXISTS "${BOXFALL_GOOGLETEST_SOURCE}/CMakeLists.txt")
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${BOXFALL_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL)
endif()

find_program(BOXFALL_NODE node REQUIRED)
