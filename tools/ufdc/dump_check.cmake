# Dumps a form data file (DUMP -t TYPES FILE) and compares the text with
# the form text it was compiled from (TEXT).
execute_process(COMMAND ${DUMP} -t ${TYPES} ${FILE} OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ufddump failed (${rc}): ${err}")
endif()
file(READ ${TEXT} want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the dump of ${FILE} differs from ${TEXT}:\n${got}")
endif()
