# Compiles one unit with tvc20: it must exit 0 and write the unit file.
# Variables: TVC, SOURCE, OUTDIR, UNITFILE, TARGET_OPTION (-W32 for a
# Win32 unit file, else empty), RTL_DIR (the rtl/ source folder),
# PLATFORM (os2 or win32), DEPFILE and DEFINES (conditional symbols, such
# as OLDBUILD for the older build; empty for none); UNITDIRS (the unit
# folders searched, ';'-separated; OUTDIR by default) and INCLUDE_DIRS (the
# include folders; by default the run-time's, chosen by PLATFORM) let the
# class library's units use this script too.
#
# The platform is chosen by the include folders alone: the platform's
# folder first, then inc/ (portable parts) and i386/ (assembler parts).
# A bare include name is searched in the unit source's own folder first,
# then in these, as tvc20 searches it.
#
# DEPFILE receives the include files the unit reads (found by following
# its {$I name} directives), so that the unit is compiled again when one
# of them changes and not when another unit's part does.  A directive
# inside a conditional counts as read: the list may hold a file too many,
# never one too few.
cmake_minimum_required(VERSION 3.20)
if(INCLUDE_DIRS)
  set(include_dirs ${INCLUDE_DIRS})
else()
  set(include_dirs ${RTL_DIR}/${PLATFORM} ${RTL_DIR}/inc ${RTL_DIR}/i386)
endif()
if(NOT UNITDIRS)
  set(UNITDIRS ${OUTDIR}/)
endif()
get_filename_component(source_dir ${SOURCE} DIRECTORY)

# The file an include directive of `name` reads, or "" when none is found.
function(find_include name result)
  set(found "")
  foreach(dir ${source_dir} ${include_dirs})
    if(EXISTS ${dir}/${name} AND NOT IS_DIRECTORY ${dir}/${name})
      set(found ${dir}/${name})
      break()
    endif()
    string(TOLOWER ${name} lower)
    if(EXISTS ${dir}/${lower} AND NOT IS_DIRECTORY ${dir}/${lower})
      set(found ${dir}/${lower})
      break()
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# Every file reached from SOURCE through include directives, each once.
set(pending ${SOURCE})
set(included "")
while(pending)
  list(POP_FRONT pending file)
  file(READ ${file} text)
  # {$I name} and {$INCLUDE name}; {$I+} and {$I-} are the I/O switch.
  string(REGEX MATCHALL "{\\$[Ii]([Nn][Cc][Ll][Uu][Dd][Ee])?[ \t]+[^ \t}]+" directives "${text}")
  foreach(directive ${directives})
    string(REGEX REPLACE "^{\\$[A-Za-z]+[ \t]+" "" name "${directive}")
    find_include(${name} found)
    if(found AND NOT found IN_LIST included)
      list(APPEND included ${found})
      list(APPEND pending ${found})
    endif()
  endforeach()
endwhile()
# The source itself heads the list: a depfile without a file would be
# left out by CMake, and the unit would count as never built.
set(deps ${SOURCE} ${included})
list(TRANSFORM deps REPLACE " " "\\\\ ")
list(JOIN deps " " deps)
file(WRITE ${DEPFILE} "${OUTDIR}/${UNITFILE}: ${deps}\n")

# tvc20 takes the include folders as one argument, ';'-separated.
list(JOIN include_dirs "\;" include_arg)
file(MAKE_DIRECTORY ${OUTDIR})
file(REMOVE ${OUTDIR}/${UNITFILE})
if(DEFINES)
  # tvc20 takes conditional symbols from a project file only, so one is
  # written beside the unit file.  Its -M finds nothing to remake: the
  # used units' sources lie in no folder it searches.
  string(REGEX REPLACE "\\.[^.]*$" ".TVR" project ${OUTDIR}/${UNITFILE})
  if(TARGET_OPTION)
    set(platform_name Win32)
  else()
    set(platform_name OS/2)
  endif()
  file(WRITE ${project} "[Project Files]\nPrimary=${SOURCE}\n\n"
    "[Compiler Options]\nPlatform=${platform_name}\nCondDefine=${DEFINES}\nRuntimeCheck=InOut\n"
    "Optimize=OptimizeCommonSub,OptimizePeephole\n\n"
    "[Directories]\nOutDir=${OUTDIR}/\nLibDir=${UNITDIRS}\nIncSrcDir=${include_arg}\n")
  execute_process(COMMAND ${TVC} ${project} ${TARGET_OPTION}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${TVC} ${SOURCE} ${OUTDIR}/ "${UNITDIRS}" "${include_arg}" ${TARGET_OPTION}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUTDIR}/${UNITFILE})
  message(FATAL_ERROR "tvc20 did not compile ${UNITFILE} (exit code ${rc}):\n${out}${err}")
endif()
