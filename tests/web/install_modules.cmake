# Installs the browser tests' npm packages into DEST once per package.json;
# the browser itself is Debian's, so no package's download step runs.
file(MAKE_DIRECTORY ${DEST})
file(SHA256 ${SOURCE} wanted)
set(stamp ${DEST}/installed.sha256)
if(EXISTS ${stamp} AND EXISTS ${DEST}/node_modules/puppeteer-core AND EXISTS ${DEST}/node_modules/axe-core)
  file(READ ${stamp} installed)
  if(installed STREQUAL wanted)
    return()
  endif()
endif()
configure_file(${SOURCE} ${DEST}/package.json COPYONLY)
execute_process(COMMAND ${NPM} install --no-audit --no-fund --ignore-scripts --no-package-lock
                WORKING_DIRECTORY ${DEST} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm install of the browser tests' packages failed")
endif()
file(WRITE ${stamp} ${wanted})
