#pragma once
// The benchmark binary counts its heap allocations with its own global `operator new`
// (AllocationBench.cpp); benchmarks read the count around the frames they measure.

/// Heap allocations this process has made so far.
long long allocationCount();
