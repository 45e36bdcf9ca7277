# 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: GCC 12 has
# std::thread only in its POSIX thread model); the programs and tests run under Wine
# (wine-run.sh beside this file).
#
#   cmake --preset mingw && cmake --build --preset mingw && ctest --preset mingw
#
# long double is the x87 format here, so the build uses it as the extended type; Windows
# starts every thread with the x87 precision at 53 bits, which the program's own
# floating-point set-up raises to 64 on each calculating thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TUVEK_CROSS_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TUVEK_CROSS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TUVEK_CROSS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TUVEK_CROSS_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TUVEK_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes linked in, so that each .exe runs on its own: no MinGW DLLs to
# ship beside it or to put on Wine's path.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
