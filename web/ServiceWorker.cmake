# Writes the page's service worker into the page's folder: the template with the names of
# every other file of the folder and the version of the build, the project's version and
# the first 16 hex digits of a SHA-256 over the files' names and contents. A build that
# changes any file of the page so gives a new worker, which replaces the old one.
#
#   cmake -DSITE=<folder> -DTEMPLATE=<service-worker.js> -DVERSION=<version> -P ServiceWorker.cmake
foreach(variable SITE TEMPLATE VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ServiceWorker.cmake needs -D${variable}=...")
  endif()
endforeach()

get_filename_component(worker ${TEMPLATE} NAME)
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files ${worker})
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
