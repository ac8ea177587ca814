# Compiles one unit with tvc20 and checks that its unit file was written.
# Until code generation exists tvc20 reports such a compilation as not
# complete (exit code 1) although the interface was written, so the unit
# file decides.
file(MAKE_DIRECTORY ${OUTDIR})
file(REMOVE ${OUTDIR}/${UNITFILE})
# TARGET_OPTION is -W32 for a Win32 unit file, else empty.
execute_process(COMMAND ${TVC} ${SOURCE} ${OUTDIR}/ ${OUTDIR}/ ${TARGET_OPTION}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT EXISTS ${OUTDIR}/${UNITFILE})
  message(FATAL_ERROR "tvc20 did not write ${UNITFILE} (exit code ${rc}):\n${out}${err}")
endif()
