# A build folder made as make run makes it on a fresh clone configures with
# neither GoogleTest nor Google Benchmark to be found, holds no test and no
# benchmark, and make run's target builds the program, its commands and its
# modules, nothing else.
include(${CMAKE_CURRENT_LIST_DIR}/make_tool.cmake)

file(REMOVE_RECURSE ${DIR})
run_make(configured ${DIR}/build.ninja BUILD=${DIR}
  "CMAKE_OPTIONS=--no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON")

function(ninja_tool out)
  execute_process(COMMAND ${NINJA} -C ${DIR} -t ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ninja -t ${ARGN}: exit status ${status}\n${stderr}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
endfunction()

set(faults)
ninja_tool(targets targets all)
string(REGEX MATCHALL "[^\n]*(_tests|_bench|_fuzzer|gtest|benchmark)[^\n:]*:" test_targets "${targets}")
if(test_targets)
  string(APPEND faults "make run's build folder has tests or benchmarks: ${test_targets}\n")
endif()

ninja_tool(commands commands program)
foreach(built vectorium vectorium-results vectorium-prn2pdf vectorium-window.so
    vectorium-page-printer.so)
  if(NOT commands MATCHES "-o ([^ ]*/)?${built} ")
    string(APPEND faults "make run does not build ${built}\n")
  endif()
endforeach()
# Sources outside the program's, named from the source tree.
string(REPLACE "${DIR}" "<build>" commands "${commands}")
string(REPLACE "${SOURCE}" "<source>" commands "${commands}")
foreach(other tests bench fuzz tools/guide_screens tools/icon tools/kvttolk)
  string(FIND "${commands}" "<source>/${other}/" at)
  if(at GREATER -1)
    string(SUBSTRING "${commands}" ${at} 200 where)
    string(APPEND faults "make run builds from ${other}/, not the program's: ${where}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
