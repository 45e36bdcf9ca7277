# The version that the metainfo's newest release, the manual pages and the package's
# changelog name must be the project's version, so that a release changes them all.
#   cmake -DVERSION=<x.y.z> -DMETAINFO=<file> "-DMAN_PAGES=<file>|<file>..."
#         -DCHANGELOG=<file> -P CheckVersions.cmake

# Fails unless `text` of `file` matches `pattern`, whose first group is VERSION; `missing`
# and `update` say what is wrong and what to do.
function(tuvek_check_version file text pattern missing update)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${file}: ${missing}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR
      "${file} names version ${CMAKE_MATCH_1}, the project is ${VERSION}: ${update}")
  endif()
endfunction()

file(READ "${METAINFO}" metainfo)
tuvek_check_version("${METAINFO}" "${metainfo}" "<release[ \t\r\n]+version=\"([^\"]+)\""
  "names no release"
  "add a <release version=\"${VERSION}\" date=\"YYYY-MM-DD\"/> at the top of <releases>")

string(REPLACE "|" ";" manPages "${MAN_PAGES}")
foreach(page ${manPages})
  file(STRINGS "${page}" titleLine REGEX "^\\.TH ")
  tuvek_check_version("${page}" "${titleLine}" "\"Tuvek ([^\"]+)\""
    "the .TH line names no \"Tuvek <version>\"" "update its .TH line")
endforeach()

# The first line of a Debian changelog: "tuvek (<version>) <distribution>; urgency=...".
file(STRINGS "${CHANGELOG}" entryLine LIMIT_COUNT 1)
tuvek_check_version("${CHANGELOG}" "${entryLine}" "^tuvek \\(([^)]+)\\) "
  "does not start with a \"tuvek (<version>)\" entry" "add an entry for it")

message(STATUS "metainfo release, manual pages and changelog: ${VERSION}")
