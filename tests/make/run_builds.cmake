# A build folder made as make run makes it on a fresh clone configures with
# neither GoogleTest nor Google Benchmark to be found, holds no test and no
# benchmark, and make run's target builds the program, its commands and its
# modules, nothing else.
include(${CMAKE_CURRENT_LIST_DIR}/make_tool.cmake)

file(REMOVE_RECURSE ${DIR})
run_make(configured ${DIR}/build.ninja BUILD=${DIR}
  "CMAKE_OPTIONS=--no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON")

set(faults)
run_checked(targets ${NINJA} -C ${DIR} -t targets all)
string(REGEX MATCHALL "[^\n]*(_tests|_bench|_fuzzer|gtest|benchmark)[^\n:]*:" test_targets "${targets}")
if(test_targets)
  string(APPEND faults "make run's build folder has tests or benchmarks: ${test_targets}\n")
endif()

run_checked(commands ${NINJA} -C ${DIR} -t commands program)
# Every program and module make install installs, as its install scripts name them.
file(GLOB_RECURSE install_scripts ${DIR}/cmake_install.cmake)
set(installed)
foreach(script ${install_scripts})
  file(READ ${script} text)
  string(REGEX MATCHALL "TYPE (EXECUTABLE|MODULE|SHARED_LIBRARY) FILES \"[^\"]+\"" found "${text}")
  foreach(entry ${found})
    string(REGEX REPLACE ".*FILES \"(.*)\"" "\\1" file "${entry}")
    string(REPLACE "${DIR}/" "" file "${file}")
    list(APPEND installed ${file})
  endforeach()
endforeach()
if(NOT "vectorium" IN_LIST installed)
  string(APPEND faults "no program among what make install installs: ${installed}\n")
endif()
foreach(built ${installed})
  string(FIND "${commands}" "-o ${built} " at)
  if(at EQUAL -1)
    string(APPEND faults "make run does not build ${built}, which make install installs\n")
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
