# The package tests started by hand with no package made yet, in DIR: they
# make it and run; never a filesystem error.
file(REMOVE_RECURSE ${DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VECTORIUM_PACKAGE_DIR=${DIR} ${TESTS}
    --gtest_filter=Package.*
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB made ${DIR}/*.deb)
file(GLOB made_rpm ${DIR}/*.rpm)
file(REMOVE_RECURSE ${DIR})
if(NOT status EQUAL 0 OR NOT made OR NOT made_rpm)
  message(FATAL_ERROR "exit status ${status}, packages made: ${made} ${made_rpm}\n${out}\n${err}")
endif()
