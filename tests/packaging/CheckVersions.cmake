# The version that the metainfo's newest release and the manual page name must be the
# project's version, so that a release changes all three.
#   cmake -DVERSION=<x.y.z> -DMETAINFO=<file> -DMAN_PAGE=<file> -P CheckVersions.cmake
file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release[ \t\r\n]+version=\"([^\"]+)\"")
  message(FATAL_ERROR "${METAINFO} names no release")
endif()
set(releaseVersion "${CMAKE_MATCH_1}")
if(NOT releaseVersion STREQUAL VERSION)
  message(FATAL_ERROR
    "the newest release in ${METAINFO} is ${releaseVersion}, the project is ${VERSION}: "
    "add a <release version=\"${VERSION}\" date=\"YYYY-MM-DD\"/> at the top of <releases>")
endif()

file(STRINGS "${MAN_PAGE}" titleLine REGEX "^\\.TH ")
if(NOT titleLine MATCHES "\"Tuvek ([^\"]+)\"")
  message(FATAL_ERROR "the .TH line of ${MAN_PAGE} names no \"Tuvek <version>\": ${titleLine}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR
    "${MAN_PAGE} is for Tuvek ${CMAKE_MATCH_1}, the project is ${VERSION}: update its .TH line")
endif()
message(STATUS "metainfo release and manual page: ${VERSION}")
