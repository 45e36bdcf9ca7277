# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all on Debian 12),
# for the programs of a Linux build, the packaged ones among them:
#   stack protector   -fstack-protector-strong
#   fortify           -D_FORTIFY_SOURCE=2 in optimised builds (it needs the optimiser)
#   format            -Wformat -Werror=format-security
#   relro, bindnow    -Wl,-z,relro -Wl,-z,now: full RELRO, every symbol bound at start
#   pie               position-independent executables
# Off under the sanitizers and for the fuzz targets, which instrument the same functions.
include(CheckPIESupported)

set(tuvekHardeningDefault OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT TUVEK_SANITIZE AND NOT TUVEK_BUILD_FUZZ)
  set(tuvekHardeningDefault ON)
endif()
option(TUVEK_HARDENING "Build with Debian's hardening flags" ${tuvekHardeningDefault})

if(TUVEK_HARDENING)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  message(STATUS "Tuvek: hardened (stack protector, fortify, full RELRO, PIE)")
endif()
