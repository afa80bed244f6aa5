// Makes a use after free visible in the Windows test programs. Under Wine (and on
// Windows) freed memory goes on reading as it was, so code that reads an object
// its own event handler destroyed goes on working in a test. Here every block
// that operator delete frees is filled with 0xDD and kept back for a while before
// it is given to the heap: a pointer read from a dead object points nowhere, a
// virtual call through it faults, and the program ends during the test that did
// it (tools/run-windows-test.py names that test).
//
// Linked into every Windows test program but one that counts allocations itself
// (tests/core/NoAllocationTest.cpp). operator new stays the library's: it takes
// blocks from malloc, so _msize knows their size.
#include <malloc.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr unsigned char kPoison = 0xDD;
// The blocks freed last, the oldest given back first when the ring is full.
constexpr std::size_t kKeptBlocks = 4096;

std::mutex gKeptLock; // constant-initialised: usable before any constructor runs
std::array<void*, kKeptBlocks> gKept{};
std::size_t gNextKept = 0;

void PoisonAndKeep(void* block) {
    if (!block)
        return;
    std::memset(block, kPoison, _msize(block));
    void* oldest = nullptr;
    {
        const std::lock_guard<std::mutex> lock(gKeptLock);
        oldest = gKept[gNextKept];
        gKept[gNextKept] = block;
        gNextKept = (gNextKept + 1) % kKeptBlocks;
    }
    std::free(oldest);
}

} // namespace

// The library's other forms (sized, array, no-throw) end in this one.
void operator delete(void* block) noexcept {
    PoisonAndKeep(block);
}

void operator delete(void* block, std::size_t) noexcept {
    PoisonAndKeep(block);
}
