# The version that the metainfo's newest release, the manual pages and the package's
# changelog name must be the project's version, so that a release changes them all.
#   cmake -DVERSION=<x.y.z> -DMETAINFO=<file> "-DMAN_PAGES=<file>|<file>..."
#         -DCHANGELOG=<file> -P CheckVersions.cmake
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

string(REPLACE "|" ";" manPages "${MAN_PAGES}")
foreach(page ${manPages})
  file(STRINGS "${page}" titleLine REGEX "^\\.TH ")
  if(NOT titleLine MATCHES "\"Tuvek ([^\"]+)\"")
    message(FATAL_ERROR "the .TH line of ${page} names no \"Tuvek <version>\": ${titleLine}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR
      "${page} is for Tuvek ${CMAKE_MATCH_1}, the project is ${VERSION}: update its .TH line")
  endif()
endforeach()

# The first line of a Debian changelog: "tuvek (<version>) <distribution>; urgency=...".
file(STRINGS "${CHANGELOG}" entryLine LIMIT_COUNT 1)
if(NOT entryLine MATCHES "^tuvek \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG} does not start with a \"tuvek (<version>)\" entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR
    "the newest entry of ${CHANGELOG} is ${CMAKE_MATCH_1}, the project is ${VERSION}: add one")
endif()
message(STATUS "metainfo release, manual pages and changelog: ${VERSION}")
