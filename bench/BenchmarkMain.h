#pragma once

// The start of each benchmark program: the floating-point environment that the calculation
// runs in, Google Benchmark's own options, then the program's benchmarks.

namespace tuvek::bench {

// Sets up the floating-point environment, reads Google Benchmark's options from the command
// line, calls `registerBenchmarks` and runs what the options select. Gives the program's exit
// status: 1 for an option that Google Benchmark does not know, else 0.
//   RunBenchmarks(argc, argv, Register)    with Register adding the program's benchmarks
int RunBenchmarks(int argc, char** argv, void (*registerBenchmarks)());

}  // namespace tuvek::bench
