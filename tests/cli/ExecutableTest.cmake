# Runs the built tuvek-roll as a process and checks its exit status and output streams.
#   cmake -DTUVEK_ROLL=<path> [-DEMULATOR=<command>] -DWORK_DIR=<dir> -DCASE=<name>
#         -P ExecutableTest.cmake
# EMULATOR, the command line that runs a cross-built program (such as qemu-aarch64 -L
# /usr/aarch64-linux-gnu), goes before the program.
# Prints SKIPPED when the machine lacks what a case needs.

# The tests must not depend on the locale of whoever runs them.
set(ENV{LC_ALL} C)
unset(ENV{LOCPATH})

set(failures "")
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    string(APPEND failures "${what}: expected [${expected}], got [${actual}]\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

# run(<status> <stdout> <stderr> [INPUT file] [OUTPUT file] ARGS ...)
function(run)
  cmake_parse_arguments(PARSE_ARGV 0 RUN "" "INPUT;OUTPUT" "ARGS")
  set(redirections "")
  if(RUN_INPUT)
    list(APPEND redirections INPUT_FILE ${RUN_INPUT})
  endif()
  if(RUN_OUTPUT)
    list(APPEND redirections OUTPUT_FILE ${RUN_OUTPUT})
  else()
    list(APPEND redirections OUTPUT_VARIABLE out)
  endif()
  execute_process(COMMAND ${emulator} ${TUVEK_ROLL} ${RUN_ARGS}
    ${redirections} ERROR_VARIABLE err RESULT_VARIABLE status)
  set(runStatus "${status}" PARENT_SCOPE)
  set(runOut "${out}" PARENT_SCOPE)
  set(runErr "${err}" PARENT_SCOPE)
endfunction()

set(defaultsComma "258,836\n4108,5\n749,0\n43,14\n")
set(defaultsPoint "258.836\n4108.5\n749.0\n43.14\n")

if(CASE STREQUAL "operands")
  run(ARGS --separator , 200 20 0,12 63 100)
  expect("status" "${runStatus}" 0)
  expect("stdout" "${runOut}" "${defaultsComma}")
  expect("stderr" "${runErr}" "")
  run(ARGS -10 -20 0.12 63 100)
  expect("negative: status" "${runStatus}" 0)
  expect("negative: stdout" "${runOut}" "-1.937\n-30.7\n41.0\n-0.32\n")

elseif(CASE STREQUAL "overflow")
  run(ARGS 1E309 20 0.12 63 100)
  expect("status" "${runStatus}" 1)
  expect("stdout" "${runOut}" "")
  expect("stderr" "${runErr}" "Floating point overflow.\n")

elseif(CASE STREQUAL "usage")
  run(ARGS 200 20 0.12)
  expect("status" "${runStatus}" 2)
  expect("stdout" "${runOut}" "")
  if(NOT runErr MATCHES "^tuvek-roll: expected 5 numbers, got 3\nUsage: tuvek-roll ")
    string(APPEND failures "stderr: no usage text: [${runErr}]\n")
  endif()
  run(ARGS --separator ab 200 20 0.12 63 100)
  expect("separator: status" "${runStatus}" 2)
  run(ARGS --help)
  expect("help: status" "${runStatus}" 0)
  expect("help: stderr" "${runErr}" "")
  if(NOT runOut MATCHES "^Usage: tuvek-roll ")
    string(APPEND failures "help: no usage text: [${runOut}]\n")
  endif()

elseif(CASE STREQUAL "batch")
  set(input ${WORK_DIR}/batch-input.txt)
  file(WRITE ${input}
    "200\t20\t0.12\t63\t100\r\n200\t20\t0.12\t63\r\n1E309\t20\t0.12\t63\t100\r\n\t20\t0.12\t63\t100\r\n")
  run(INPUT ${input})
  expect("status" "${runStatus}" 1)
  expect("stdout" "${runOut}"
    "258.836\t4108.5\t749.0\t43.14\n\nFloating point overflow.\n0\t0\t0\t0\n")
  expect("stderr" "${runErr}"
    "tuvek-roll: line 2: expected 5 fields separated by tabs, found 4\n")
  file(WRITE ${input} "200\t20\t0.12\t63\t100\n")
  run(INPUT ${input})
  expect("good batch: status" "${runStatus}" 0)

elseif(CASE STREQUAL "write_error")
  if(NOT EXISTS /dev/full)
    message("SKIPPED: no /dev/full")
    return()
  endif()
  run(OUTPUT /dev/full ARGS 200 20 0.12 63 100)
  expect("status" "${runStatus}" 1)
  expect("stderr" "${runErr}" "tuvek-roll: cannot write the results\n")

elseif(CASE STREQUAL "locale_c")
  run(ARGS 200 20 0.12 63 100)
  expect("stdout" "${runOut}" "${defaultsPoint}")
  run(ARGS 200 20 0,12 63 100)
  expect("comma in C: stdout" "${runOut}" "0\n0\n0\n0\n")

elseif(CASE STREQUAL "locale_comma")
  # A Czech locale built for the test alone, so that the machine needs none installed.
  find_program(LOCALEDEF localedef)
  if(NOT LOCALEDEF)
    message("SKIPPED: no localedef")
    return()
  endif()
  set(locales ${WORK_DIR}/locales)
  file(MAKE_DIRECTORY ${locales})
  execute_process(COMMAND ${LOCALEDEF} -i cs_CZ -f UTF-8 ${locales}/cs_CZ.UTF-8
    RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS ${locales}/cs_CZ.UTF-8)
    message("SKIPPED: localedef could not build cs_CZ.UTF-8")
    return()
  endif()
  set(ENV{LOCPATH} ${locales})
  set(ENV{LC_ALL} cs_CZ.UTF-8)
  run(ARGS 200 20 0,12 63 100)
  expect("status" "${runStatus}" 0)
  expect("stdout" "${runOut}" "${defaultsComma}")
  run(ARGS --separator . 200 20 0.12 63 100)
  expect("overridden: stdout" "${runOut}" "${defaultsPoint}")

else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

if(failures)
  message(FATAL_ERROR "tuvek-roll, case ${CASE}:\n${failures}")
endif()
