# Runs one program under os2run and checks its exit code, standard output
# (exactly, against a file) and standard error (against a regular
# expression).  Variables: OS2RUN, PROGRAM, ARGS (a ;-list), EXPECT_EXIT,
# EXPECT_STDOUT (file, optional), EXPECT_STDERR (regex, optional),
# WORKDIR (optional), LIBPATH (optional).
if(LIBPATH)
  set(ENV{OS2RUN_LIBPATH} "${LIBPATH}")
endif()
if(NOT WORKDIR)
  set(WORKDIR ".")
endif()
separate_arguments(_args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${OS2RUN} ${PROGRAM} ${_args}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 60)
set(_fail "")
if(NOT "${_rc}" STREQUAL "${EXPECT_EXIT}")
  string(APPEND _fail "exit code ${_rc}, expected ${EXPECT_EXIT}\n")
endif()
if(EXPECT_STDOUT)
  file(READ ${EXPECT_STDOUT} _want)
  if(NOT "${_out}" STREQUAL "${_want}")
    string(APPEND _fail "standard output differs:\n--- got\n${_out}\n--- expected\n${_want}\n")
  endif()
endif()
if(EXPECT_STDERR)
  if(NOT "${_err}" MATCHES "${EXPECT_STDERR}")
    string(APPEND _fail "standard error does not match \"${EXPECT_STDERR}\"\n")
  endif()
elseif(NOT "${_err}" STREQUAL "")
  string(APPEND _fail "unexpected standard error output\n")
endif()
if(_fail)
  message(FATAL_ERROR "${PROGRAM}:\n${_fail}--- standard error\n${_err}")
endif()
