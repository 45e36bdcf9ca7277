# Fails unless every compile command of a build keeps multiply-adds apart
# (-ffp-contract=off as the last word on contraction, or /fp:strict) and none asks for
# fast math; and, for a hardened build (HARDENED), unless every one carries the hardening
# of cmake/Hardening.cmake as far as the target has it: the stack protector, stack clash
# protection on x86-64 and 64-bit Arm, -fcf-protection on x86-64. GCC from 8 and Clang
# from 11 take all of them for those targets; for other processors and compilers only the
# stack protector is asked.
#   cmake -DCOMPILE_COMMANDS=<build>/compile_commands.json [-DHARDENED=ON
#         -DPROCESSOR=<CMAKE_SYSTEM_PROCESSOR> -DCOMPILER=<CMAKE_CXX_COMPILER_ID>
#         -DCOMPILER_VERSION=<version>] -P CheckCompileFlags.cmake
cmake_policy(SET CMP0057 NEW)
set(hardening "")
if(HARDENED)
  set(hardening -fstack-protector-strong)
  set(recent OFF)
  if((COMPILER STREQUAL "GNU" AND COMPILER_VERSION VERSION_GREATER_EQUAL 8)
     OR (COMPILER STREQUAL "Clang" AND COMPILER_VERSION VERSION_GREATER_EQUAL 11))
    set(recent ON)
  endif()
  if(recent AND PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    list(APPEND hardening -fstack-clash-protection -fcf-protection)
  elseif(recent AND PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND hardening -fstack-clash-protection)
  endif()
endif()

file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
if(count EQUAL 0)
  message(FATAL_ERROR "${COMPILE_COMMANDS} lists no compile command")
endif()
math(EXPR last "${count} - 1")
set(failures "")
foreach(index RANGE ${last})
  string(JSON command GET "${commands}" ${index} command)
  string(JSON source GET "${commands}" ${index} file)
  string(REGEX MATCHALL "-ffp-contract=[a-z]+" contract "${command}")
  list(POP_BACK contract lastContract)
  if(NOT lastContract STREQUAL "-ffp-contract=off" AND NOT command MATCHES "[/-]fp:strict")
    string(APPEND failures "  contraction allowed: ${source}\n")
  endif()
  if(command MATCHES "-ffast-math|-Ofast|-funsafe-math-optimizations|[/-]fp:fast")
    string(APPEND failures "  fast math: ${source}\n")
  endif()
  separate_arguments(words UNIX_COMMAND "${command}")
  foreach(flag IN LISTS hardening)
    if(NOT flag IN_LIST words)
      string(APPEND failures "  ${flag} missing: ${source}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "compile commands that can change the arithmetic or lack hardening:\n${failures}")
endif()
message(STATUS "all ${count} compile commands keep multiply-adds apart, none uses fast math")
if(hardening)
  message(STATUS "all of them carry ${hardening}")
endif()
