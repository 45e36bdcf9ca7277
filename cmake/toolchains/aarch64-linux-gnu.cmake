# 64-bit Arm Linux with Debian's cross compiler (g++-aarch64-linux-gnu); the programs and
# tests run under qemu-user (qemu-aarch64) with Debian's Arm libraries as their root.
#
#   cmake --preset aarch64 && cmake --build --preset aarch64 && ctest --preset aarch64
#
# long double is the 128-bit IEEE format here, so the software extended type is chosen;
# GCC would contract a*b+c into a fused multiply-add, which -ffp-contract=off (set for
# every target in the top CMakeLists.txt) forbids.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TUVEK_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TUVEK_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TUVEK_CROSS_TRIPLET}-g++)

# Headers, libraries and CMake packages from the Arm root only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TUVEK_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${TUVEK_CROSS_TRIPLET})
