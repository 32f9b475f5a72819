# The packages make run's install step asks for hold none that only the
# tests, the benchmarks or the browser page need; make test's hold them all.
include(${CMAKE_CURRENT_LIST_DIR}/make_tool.cmake)

set(PROGRAMS_OWN cmake g++ ninja-build libncurses-dev console-setup-linux libpng-dev
  libcairo2-dev libpango1.0-dev libcups2-dev libxlsxwriter-dev libsdl2-dev libx11-dev)
set(TESTS_ONLY libgtest-dev libgmock-dev libbenchmark-dev tmux dialog whiptail cups cups-client
  poppler-utils python3-openpyxl xvfb xdotool openbox emscripten chromium nodejs)

# The packages of every install step make would run for TARGET, as the dry
# run prints them.
function(installed_by target out)
  run_make(plan -n ${target} BUILD=${DIR}/build)
  string(REGEX MATCHALL "for p in [^;]*;" steps "${plan}")
  if(NOT steps)
    message(FATAL_ERROR "make -n ${target} runs no install step:\n${plan}")
  endif()
  string(REGEX REPLACE "for p in|;" " " steps "${steps}")
  separate_arguments(packages UNIX_COMMAND "${steps}")
  set(${out} ${packages} PARENT_SCOPE)
endfunction()

installed_by(run run_packages)
installed_by(test test_packages)
set(faults)
foreach(package ${PROGRAMS_OWN})
  if(NOT package IN_LIST run_packages)
    string(APPEND faults "make run does not install ${package}\n")
  endif()
endforeach()
foreach(package ${TESTS_ONLY})
  if(package IN_LIST run_packages)
    string(APPEND faults "make run installs ${package}, which only the tests need\n")
  endif()
endforeach()
foreach(package ${PROGRAMS_OWN} ${TESTS_ONLY})
  if(NOT package IN_LIST test_packages)
    string(APPEND faults "make test does not install ${package}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}make run installs: ${run_packages}\nmake test installs: ${test_packages}")
endif()
