#pragma once
// Every allocation of the whole process, whoever makes it (our code, SDL, the
// X libraries, the C++ library): malloc, calloc, realloc and the aligned forms
// are replaced in alloc_origins.cpp and counted. While tracing is on, each
// allocation's call stack is kept too (a fixed table, filled without
// allocating), so the report can say where they come from. Linux with glibc.
#include <cstdint>
#include <cstdio>

int64_t AllocationsSoFar();
void TraceAllocations(bool on);
// Traced allocations whose first caller outside the C and C++ libraries is
// this executable's own code.
int64_t OurAllocationsSoFar();
// One line per distinct origin seen while tracing, the most frequent first:
// "<prefix> <count> <origin> <call chain>", the origin being the first caller
// outside the C and C++ libraries ("ours" when that is this executable).
// Returns how many of the traced allocations were ours.
int64_t PrintAllocationOrigins(std::FILE* out, const char* prefix);
