// The benchmarks' main: the allocator is set up as the programs set it up, so
// that what is timed is what a user's program does.
#include "util/MemoryReuse.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    cashbook::keepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
