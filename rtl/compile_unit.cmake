# Compiles one unit with tvc20 and checks that its unit file was written.
# Until code generation exists tvc20 reports such a compilation as not
# complete (exit code 1) although the interface was written, so the unit
# file decides.
# TARGET_OPTION is -W32 for a Win32 unit file, else empty; INCDIR is the
# include folder of the target's platform parts.  DEFINES, when not empty,
# are conditional symbols: tvc20 takes them from a project file, so one is
# written beside the unit file (the project's own -M finds nothing to
# remake: the used units' sources lie in no folder it searches).
file(MAKE_DIRECTORY ${OUTDIR})
file(REMOVE ${OUTDIR}/${UNITFILE})
if(DEFINES)
  string(REGEX REPLACE "\\.[^.]*$" ".TVR" project ${OUTDIR}/${UNITFILE})
  if(TARGET_OPTION)
    set(platform Win32)
  else()
    set(platform OS/2)
  endif()
  file(WRITE ${project} "[Project Files]\nPrimary=${SOURCE}\n\n"
    "[Compiler Options]\nPlatform=${platform}\nCondDefine=${DEFINES}\nRuntimeCheck=InOut\n"
    "Optimize=OptimizeCommonSub,OptimizePeephole\n\n"
    "[Directories]\nOutDir=${OUTDIR}/\nLibDir=${OUTDIR}/\nIncSrcDir=${INCDIR}\n")
  execute_process(COMMAND ${TVC} ${project} ${TARGET_OPTION}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${TVC} ${SOURCE} ${OUTDIR}/ ${OUTDIR}/ ${INCDIR} ${TARGET_OPTION}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
endif()
if(NOT EXISTS ${OUTDIR}/${UNITFILE})
  message(FATAL_ERROR "tvc20 did not write ${UNITFILE} (exit code ${rc}):\n${out}${err}")
endif()
