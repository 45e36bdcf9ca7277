/*
 * Takes a benchmark program from start to exit status, calling back for its benchmarks only once
 * the command line is accepted.
 */
#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include "extended/FloatingPointEnvironment.h"

namespace tuvek::bench {

int RunBenchmarks(int argc, char** argv, void (*registerBenchmarks)()) {
    SetUpFloatingPointEnvironment();
    // Takes the options it knows out of argv and lowers argc, so that whatever remains after the
    // program's name is unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tuvek::bench
