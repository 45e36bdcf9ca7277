# Installs what the page's tests take from npm (package.json, package-lock.json: axe-core
# at the version the lock names) into a folder of the build, with npm ci.
#   cmake -DSOURCE=<tests/web> -DFOLDER=<folder> -P InstallAxe.cmake
find_program(npm npm)
if(NOT npm)
  message(FATAL_ERROR "npm is missing: scripts/deps.sh --tests installs it")
endif()
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${FOLDER})
execute_process(COMMAND ${npm} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm ci in ${FOLDER} failed: ${status}")
endif()
