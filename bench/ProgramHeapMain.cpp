#include <benchmark/benchmark.h>

#include "app/ProcessHeap.h"

// The benchmarks that run without a window, on the program's heap: freed memory stays mapped as
// in the running program, so that the C library's heap heuristics do not decide the figures.
int main(int argc, char** argv)
{
    ProcessHeap::keepFreedMemoryMapped();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
