#pragma once
// Counts the program's allocations (operator new, plain and aligned) while a
// count is open. Linking this file replaces the program's global operator
// new and delete with malloc-based ones that count. Benchmarks only; at most
// one count open at a time, and what the count covers runs on one thread.

namespace tw::testsupport {

class AllocationCount {
public:
    // Starts counting from 0.
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // The allocations since the count opened.
    long Count() const;
};

} // namespace tw::testsupport
