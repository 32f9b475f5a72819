cmake_minimum_required(VERSION 3.20)
# Runs the Makefile of the source tree as a person would from a shell: not as
# a part of the make that may have started the tests.
unset(ENV{MAKEFLAGS})
unset(ENV{MAKELEVEL})
unset(ENV{MFLAGS})

# Runs the command, OUT what it printed; a failure says what it was.
function(run_checked out)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit status ${status}\n${stdout}\n${stderr}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
endfunction()

function(run_make out)
  run_checked(stdout ${MAKE} --no-print-directory -C ${SOURCE} ${ARGN})
  set(${out} "${stdout}" PARENT_SCOPE)
endfunction()
