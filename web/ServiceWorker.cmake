# Writes the page's service worker into the page's folder: the template with the names of
# the page's other files and the version of the build, the project's version and the first
# 16 hex digits of a SHA-256 over the files' names and contents. A build that changes any
# file of the page so gives a new worker, which replaces the old one.
#
#   cmake -DSITE=<folder> -DFILES=<name;name...> -DTEMPLATE=<service-worker.js>
#         -DVERSION=<version> -P ServiceWorker.cmake
foreach(variable SITE FILES TEMPLATE VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ServiceWorker.cmake needs -D${variable}=...")
  endif()
endforeach()

get_filename_component(worker ${TEMPLATE} NAME)
set(files ${FILES})
list(SORT files)

set(contents "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND contents "${file} ${digest}\n")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING ${digest} 0 16 digest)

set(TUVEK_PAGE_VERSION "${VERSION}-${digest}")
list(JOIN files " " TUVEK_PAGE_FILES)
configure_file(${TEMPLATE} ${SITE}/${worker} @ONLY)
