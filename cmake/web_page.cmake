# Completes the page folder PAGE from the shell files in SOURCE: copies index.html and the
# manifest, then writes sw.js listing every file of the page, versioned by their contents.
# Run with cmake -P after the game is linked.
foreach(var SOURCE PAGE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_page.cmake: ${var} is not set")
  endif()
endforeach()
file(COPY_FILE "${SOURCE}/index.html" "${PAGE}/index.html" ONLY_IF_DIFFERENT)
file(COPY_FILE "${SOURCE}/manifest.webmanifest" "${PAGE}/manifest.webmanifest" ONLY_IF_DIFFERENT)

file(GLOB_RECURSE files RELATIVE "${PAGE}" "${PAGE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(hashes "")
set(quoted "'./'")
foreach(file ${files})
  file(SHA256 "${PAGE}/${file}" hash)
  string(APPEND hashes "${file}:${hash}\n")
  # The unpacked wasm is only for browsers that cannot unpack: fetched, never cached.
  if(NOT file STREQUAL "boxfall.wasm")
    string(APPEND quoted ", '${file}'")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 BOXFALL_PAGE_VERSION)
set(BOXFALL_PAGE_FILES "${quoted}")
configure_file("${SOURCE}/sw.js.in" "${PAGE}/sw.js" @ONLY)
