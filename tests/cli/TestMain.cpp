/*
 * Sets up the main thread's floating-point environment before any test runs.
 */
#include <gtest/gtest.h>

#include "extended/FloatingPointEnvironment.h"

int main(int argc, char** argv) {
    tuvek::SetUpFloatingPointEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
