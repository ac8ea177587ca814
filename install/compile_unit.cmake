# Compiles one installer unit with tvc20 (UNITDIRS: the unit folders it
# searches) and fails with tvc20's messages unless it succeeded and wrote
# the unit file.
file(MAKE_DIRECTORY ${OUTDIR})
file(REMOVE ${OUTDIR}/${UNITFILE})
execute_process(COMMAND ${TVC} ${SOURCE} ${OUTDIR}/ "${UNITDIRS}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUTDIR}/${UNITFILE})
  message(FATAL_ERROR "tvc20 did not compile ${UNITFILE} (exit code ${rc}):\n${out}${err}")
endif()
