# Packs the page's data into one tar archive OUTPUT: the level files of LEVELS as levels/...,
# the settings file SETTINGS as settings.json and the glyph atlas ATLAS as glyphs.bin, staged in
# STAGE. The same inputs give the same bytes. Run with cmake -P at build time.
foreach(var LEVELS SETTINGS ATLAS STAGE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_pack.cmake: ${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/levels")
file(GLOB levels "${LEVELS}/*")
file(COPY ${levels} DESTINATION "${STAGE}/levels")
file(COPY_FILE "${SETTINGS}" "${STAGE}/settings.json")
file(COPY_FILE "${ATLAS}" "${STAGE}/glyphs.bin")
file(GLOB_RECURSE names RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT names)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUTPUT}" --format=gnutar
          "--mtime=1970-01-01 00:00:00 UTC" ${names}
  WORKING_DIRECTORY "${STAGE}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "web_pack.cmake: could not write ${OUTPUT}")
endif()
