// What every fuzz target does once before its first input: the calculating thread gets the
// floating-point set-up that the programs give theirs.
#include "extended/FloatingPointEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    tuvek::SetUpFloatingPointEnvironment();
    return 0;
}
