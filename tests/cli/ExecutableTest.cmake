# Runs the built tuvek-roll as a process and checks its exit status and output streams.
#   cmake -DTUVEK_ROLL=<path> -DWORK_DIR=<dir> -DCASE=<name> [-DSANITIZED=ON]
#         [-DEMULATOR=<command>] [-DTARGET_SYSTEM=<CMAKE_SYSTEM_NAME>] -P ExecutableTest.cmake
# EMULATOR, the command line that runs a cross-built program (such as qemu-aarch64 -L
# /usr/aarch64-linux-gnu), goes before the program; TARGET_SYSTEM is the system it is
# built for (Windows: the C runtime's words for errors, the regional settings' locale).
# Prints SKIPPED when the machine lacks what a case needs.

# The tests must not depend on the locale of whoever runs them.
set(ENV{LC_ALL} C)
unset(ENV{LOCPATH})

set(failures "")

# Under an emulator the program is a script that runs it there, so that every case, those
# that hand the program to sh as well, runs it the same way.
if(EMULATOR)
  set(emulated ${WORK_DIR}/tuvek-roll-emulated-${CASE})
  file(WRITE ${emulated} "#!/bin/sh\nexec ${EMULATOR} '${TUVEK_ROLL}' \"$@\"\n")
  file(CHMOD ${emulated} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(TUVEK_ROLL ${emulated})
endif()

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    string(APPEND failures "${what}: expected [${expected}], got [${actual}]\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

# run([INPUT file] [OUTPUT file] [SHELL script] ARGS ...) sets runStatus, runOut and runErr.
# With SHELL, sh runs the script with the program as $0 and the arguments as $1 and on.
function(run)
  cmake_parse_arguments(PARSE_ARGV 0 RUN "" "INPUT;OUTPUT;SHELL" "ARGS")
  set(redirections "")
  if(RUN_INPUT)
    list(APPEND redirections INPUT_FILE ${RUN_INPUT})
  endif()
  if(RUN_OUTPUT)
    list(APPEND redirections OUTPUT_FILE ${RUN_OUTPUT})
  else()
    list(APPEND redirections OUTPUT_VARIABLE out)
  endif()
  set(command ${TUVEK_ROLL} ${RUN_ARGS})
  if(RUN_SHELL)
    set(command sh -c "${RUN_SHELL}" ${command})
  endif()
  execute_process(COMMAND ${command} ${redirections} ERROR_VARIABLE err RESULT_VARIABLE status)
  set(runStatus "${status}" PARENT_SCOPE)
  set(runOut "${out}" PARENT_SCOPE)
  set(runErr "${err}" PARENT_SCOPE)
endfunction()

# use_locale(<name> <source>): builds the locale <name> from the localedef source <source>
# (a name such as cs_CZ or a file) into the work folder, for the test alone, so that the
# machine needs none installed, and runs the rest under it; or ends the case as skipped.
macro(use_locale name source)
  find_program(LOCALEDEF localedef)
  if(NOT LOCALEDEF)
    message("SKIPPED: no localedef")
    return()
  endif()
  file(MAKE_DIRECTORY ${WORK_DIR}/locales)
  execute_process(COMMAND ${LOCALEDEF} -i ${source} -f UTF-8 ${WORK_DIR}/locales/${name}
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS ${WORK_DIR}/locales/${name})
    message("SKIPPED: localedef could not build ${name}")
    return()
  endif()
  set(ENV{LOCPATH} ${WORK_DIR}/locales)
  set(ENV{LC_ALL} ${name})
endmacro()

# Ends the case as skipped where the program cannot run under a limit of its address space:
# the sanitizers and the emulators need more than the limit leaves.
macro(skip_unless_memory_can_be_limited)
  if(SANITIZED)
    message("SKIPPED: the sanitizers need more address space than the limit leaves")
    return()
  endif()
  if(EMULATOR)
    message("SKIPPED: the emulator needs more address space than the limit leaves")
    return()
  endif()
endmacro()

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

elseif(CASE STREQUAL "planning")
  # A planning mode: one question, one in inches, lines with an error and an unmet target
  # among them, and wrong usage.
  run(ARGS outer-for-labels --labels 5000)
  expect("once: status" "${runStatus}" 0)
  expect("once: stdout" "${runOut}" "220.41\n5000\n315.023\n220.40\n4998\n314.934\n")
  expect("once: stderr" "${runErr}" "")
  run(ARGS labels --outer-unit in --outer 8 --label-length 60 --gap 3)
  expect("units: stdout" "${runOut}" "4243\n4243\n24\n")
  set(input ${WORK_DIR}/planning-input.txt)
  file(WRITE ${input} "63\t2\t450\t100000\r\n63\t0\t450\t100000\r\n0\t1\t450\t100000\r\n63\t1\t450\t100000\r\n")
  run(INPUT ${input} ARGS ribbons)
  expect("batch: status" "${runStatus}" 1)
  expect("batch: stdout" "${runOut}" "14284\t8\n\nThe pitch of the labels must be above 0.\n7142\t15\n")
  expect("batch: stderr" "${runErr}"
    "tuvek-roll: line 2: column 2 (across): '0' is not a whole number from 1 to 999999999999999999\n")
  run(ARGS labels --thickness-unit cm)
  expect("unit: status" "${runStatus}" 2)
  expect("unit: stdout" "${runOut}" "")
  if(NOT runErr MATCHES "^tuvek-roll: option --thickness-unit: 'cm' is not a unit of the thickness\\; use mm, um, mil or in\nUsage: tuvek-roll labels ")
    string(APPEND failures "unit: stderr: [${runErr}]\n")
  endif()

elseif(CASE STREQUAL "read_error")
  # A directory: read() fails with EISDIR.
  run(INPUT ${WORK_DIR})
  expect("directory: status" "${runStatus}" 1)
  expect("directory: stdout" "${runOut}" "")
  # Windows' C runtime gives EINVAL for this and for the closed input: the reason is its own.
  if(TARGET_SYSTEM STREQUAL "Windows")
    set(isADirectory "Invalid argument")
    set(badDescriptor "Invalid argument")
  else()
    set(isADirectory "Is a directory")
    set(badDescriptor "Bad file descriptor")
  endif()
  expect("directory: stderr" "${runErr}" "tuvek-roll: cannot read the input: ${isADirectory}\n")
  # No standard input at all: EBADF.
  run(SHELL [[exec "$0" <&-]])
  expect("closed: status" "${runStatus}" 1)
  expect("closed: stdout" "${runOut}" "")
  expect("closed: stderr" "${runErr}" "tuvek-roll: cannot read the input: ${badDescriptor}\n")

elseif(CASE STREQUAL "huge_field")
  # A last field of 100 MB of blanks, with less memory than copies of it would take.
  skip_unless_memory_can_be_limited()
  # (No semicolons: the script passes through a CMake list.)
  run(SHELL [[
    ulimit -v 200000 || exit 99
    line='200\t20\t0.12\t63\t100\n'
    {
      printf "$line"'1\t2\t3\t4\t'
      head -c 100000000 /dev/zero | tr '\0' ' '
      printf '\n'"$line"
    } | exec "$0"]])
  if(runStatus EQUAL 99)
    message("SKIPPED: ulimit -v is not available")
    return()
  endif()
  expect("status" "${runStatus}" 1)
  expect("stdout" "${runOut}" "258.836\t4108.5\t749.0\t43.14\n\n258.836\t4108.5\t749.0\t43.14\n")
  expect("stderr" "${runErr}" "tuvek-roll: line 2: longer than 65536 bytes\n")

elseif(CASE STREQUAL "memory_at_start")
  # Memory that runs out before the first line is read ends as it does later on.
  skip_unless_memory_can_be_limited()
  execute_process(
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/StartUnderMemoryLimits.sh ${TUVEK_ROLL} ${WORK_DIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(status EQUAL 99)
    message("SKIPPED: ulimit -v is not available")
    return()
  endif()
  message("${out}")
  expect("status of StartUnderMemoryLimits.sh" "${status}" 0)

elseif(CASE STREQUAL "write_error")
  if(NOT EXISTS /dev/full)
    message("SKIPPED: no /dev/full")
    return()
  endif()
  set(cannotWrite "tuvek-roll: cannot write the results: ")
  set(input ${WORK_DIR}/write-error-input.txt)
  file(WRITE ${input} "200\t20\t0.12\t63\t100\n200\t20\t0.12\t63\t100\n")
  # A full disk, for one roll and for a batch.
  run(OUTPUT /dev/full ARGS 200 20 0.12 63 100)
  expect("full: status" "${runStatus}" 1)
  expect("full: stderr" "${runErr}" "${cannotWrite}No space left on device\n")
  run(INPUT ${input} OUTPUT /dev/full)
  expect("full batch: status" "${runStatus}" 1)
  expect("full batch: stderr" "${runErr}" "${cannotWrite}No space left on device\n")
  # No standard output at all.
  run(SHELL [[exec "$0" "$@" >&-]] ARGS 200 20 0.12 63 100)
  expect("closed: status" "${runStatus}" 1)
  expect("closed: stderr" "${runErr}" "${cannotWrite}Bad file descriptor\n")
  # A pipe whose reader has gone before the first write, with SIGPIPE ignored as a shell
  # script or a server may leave it. The reader closes its end, then lets the program start
  # through a FIFO; the program's status comes back in a file.
  find_program(MKFIFO mkfifo)
  if(MKFIFO)
    set(ENV{TUVEK_TEST_FIFO} ${WORK_DIR}/write-error-fifo)
    run(SHELL [[
      trap '' PIPE
      fifo=$TUVEK_TEST_FIFO
      rm -f "$fifo" "$fifo.status"
      mkfifo "$fifo" || exit 98
      {
        read -r _ <"$fifo"
        "$0" "$@"
        echo $? >"$fifo.status"
      } | {
        exec <&-
        echo >"$fifo"
      }
      exit "$(cat "$fifo.status")"]] ARGS 200 20 0.12 63 100)
    # Windows' C runtime gives EINVAL for a pipe without a reader: the reason is its own.
    if(TARGET_SYSTEM STREQUAL "Windows")
      set(brokenPipe "Invalid argument")
    else()
      set(brokenPipe "Broken pipe")
    endif()
    expect("broken pipe: status" "${runStatus}" 1)
    expect("broken pipe: stderr" "${runErr}" "${cannotWrite}${brokenPipe}\n")
  else()
    message("no mkfifo: the broken pipe is not tried")
  endif()

elseif(CASE STREQUAL "locale_c")
  run(ARGS 200 20 0.12 63 100)
  expect("stdout" "${runOut}" "${defaultsPoint}")
  run(ARGS 200 20 0,12 63 100)
  expect("comma in C: stdout" "${runOut}" "0\n0\n0\n0\n")

elseif(CASE STREQUAL "locale_comma")
  # A Czech locale built for the test alone, so that the machine needs none installed.
  use_locale(cs_CZ.UTF-8 cs_CZ)
  run(ARGS 200 20 0,12 63 100)
  expect("status" "${runStatus}" 0)
  expect("stdout" "${runOut}" "${defaultsComma}")
  run(ARGS --separator . 200 20 0.12 63 100)
  expect("overridden: stdout" "${runOut}" "${defaultsPoint}")

elseif(CASE STREQUAL "locale_tab")
  # A locale whose decimal point is a tab, built for the test: it would split every field.
  if(TARGET_SYSTEM STREQUAL "Windows")
    message("SKIPPED: on Windows the locale comes from the regional settings")
    return()
  endif()
  set(source ${WORK_DIR}/tab-point)
  file(WRITE ${source} "")
  foreach(category LC_CTYPE LC_COLLATE LC_MONETARY LC_TIME LC_MESSAGES LC_PAPER LC_NAME
      LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION)
    file(APPEND ${source} "${category}\ncopy \"cs_CZ\"\nEND ${category}\n")
  endforeach()
  file(APPEND ${source}
    "LC_NUMERIC\ndecimal_point \"<U0009>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n")
  use_locale(xx_TAB.UTF-8 ${source})
  set(warning
    "tuvek-roll: warning: the locale's decimal point '\\t' cannot be the decimal separator; '.' is used\n")
  set(input ${WORK_DIR}/tab-input.txt)
  file(WRITE ${input} "200\t20\t0.12\t63\t100\n")
  run(INPUT ${input})
  expect("status" "${runStatus}" 0)
  expect("stdout" "${runOut}" "258.836\t4108.5\t749.0\t43.14\n")
  expect("stderr" "${runErr}" "${warning}")
  run(ARGS --separator , 200 20 0,12 63 100)
  expect("overridden: stdout" "${runOut}" "${defaultsComma}")
  expect("overridden: stderr" "${runErr}" "")

else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

if(failures)
  message(FATAL_ERROR "tuvek-roll, case ${CASE}:\n${failures}")
endif()
