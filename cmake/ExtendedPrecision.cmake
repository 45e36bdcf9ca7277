# Decides which extended-precision type the calculation uses.
#
#   TUVEK_NATIVE_EXTENDED_AVAILABLE  long double is the x87 80-bit format here
#   TUVEK_SOFT_EXTENDED              use the software type (forced where native is missing)
include(CheckCXXSourceCompiles)

check_cxx_source_compiles("
#include <cfloat>
#if !(defined(__x86_64__) || defined(__i386__)) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#error no x87 extended long double
#endif
int main() { return 0; }
" TUVEK_NATIVE_EXTENDED_AVAILABLE)

cmake_dependent_option(TUVEK_SOFT_EXTENDED
  "Use the software extended-precision type even where long double is the x87 format"
  OFF "TUVEK_NATIVE_EXTENDED_AVAILABLE" ON)

if(TUVEK_SOFT_EXTENDED)
  message(STATUS "Tuvek: extended precision in software")
else()
  message(STATUS "Tuvek: extended precision from the x87 long double")
endif()
