# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all), for the
# programs of a Linux build, the packaged ones among them:
#   stack protector   -fstack-protector-strong
#   stack clash       -fstack-clash-protection: a large stack frame is probed page by page,
#                     so that it cannot jump over the guard page into another mapping
#   branch            -fcf-protection on x86 (indirect branch tracking, shadow stack)
#   fortify           -D_FORTIFY_SOURCE=2 in optimised builds (it needs the optimiser)
#   format            -Wformat -Werror=format-security
#   relro, bindnow    -Wl,-z,relro -Wl,-z,now: full RELRO, every symbol bound at start
#   pie               position-independent executables
# Stack clash and branch protection are what Debian 13 and Ubuntu build with by default;
# each is used where the compiler takes it for the target (check_cxx_compiler_flag), so a
# build for another processor or with another compiler leaves out what it lacks. Their
# 64-bit Arm builds also sign return addresses (-mbranch-protection=standard), which this
# one leaves out: qemu-user, which runs the Arm tests here, computes every signature in
# software (a loop of calls ran thirty times as long under it).
# Off under the sanitizers and for the fuzz targets, which instrument the same functions.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(tuvekHardeningDefault OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT TUVEK_SANITIZE AND NOT TUVEK_BUILD_FUZZ)
  set(tuvekHardeningDefault ON)
endif()
option(TUVEK_HARDENING "Build with Debian's hardening flags" ${tuvekHardeningDefault})

if(TUVEK_HARDENING)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  set(tuvekHardened "stack protector")
  check_cxx_compiler_flag(-fstack-clash-protection TUVEK_HAVE_STACK_CLASH_PROTECTION)
  if(TUVEK_HAVE_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
    string(APPEND tuvekHardened ", stack clash protection")
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    check_cxx_compiler_flag(-fcf-protection TUVEK_HAVE_CF_PROTECTION)
    if(TUVEK_HAVE_CF_PROTECTION)
      add_compile_options(-fcf-protection)
      string(APPEND tuvekHardened ", control-flow protection")
    endif()
  endif()
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  message(STATUS "Tuvek: hardened (${tuvekHardened}, fortify, full RELRO, PIE)")
endif()
