# Installs the web build into a scratch prefix: share/tuvek/web holds the page's folder,
# the same files as the build's, and nothing else is installed.
#   cmake -DBUILD_DIR=<web build> -DSCRATCH=<folder> -P CheckInstall.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${SCRATCH}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed: ${status}")
endif()

file(GLOB_RECURSE installed RELATIVE ${SCRATCH} ${SCRATCH}/*)
file(GLOB site RELATIVE ${BUILD_DIR}/site ${BUILD_DIR}/site/*)
set(expected "")
foreach(file IN LISTS site)
  list(APPEND expected share/tuvek/web/${file})
endforeach()
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
foreach(file IN LISTS site)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILD_DIR}/site/${file}
    ${SCRATCH}/share/tuvek/web/${file} RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "share/tuvek/web/${file} differs from the build's")
  endif()
endforeach()
list(LENGTH installed count)
message(STATUS "share/tuvek/web: ${count} files")
