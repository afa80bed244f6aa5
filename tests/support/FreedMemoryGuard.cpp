// Makes a use after free fault in the Windows test programs. Under Wine (and on
// Windows) freed memory goes on reading as it was, so code that reads or writes
// an object that its own event handler destroyed goes on working in a test.
//
// Here operator new gives each block a page of its own, taken from one reserved
// range, and operator delete makes the page unreadable and keeps it so while the
// next few thousand blocks are freed. Any read or write of a freed object in that
// time faults at once, and the program ends during the test that did it, which
// tools/run-windows-test.py names. A block larger than a page, or one asked for
// when the range is used up, comes from malloc and is filled with 0xDD when freed.
//
// Linked into every Windows test program but one that counts allocations itself
// (tests/core/NoAllocationTest.cpp). The library's other forms of new and delete
// (array, no-throw, sized) end in the two replaced here; the aligned ones keep
// their own allocator.
#include <windows.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kPages = sizeof(void*) == 8 ? 262144 : 65536; // 1 GiB or 256 MiB
// Freed pages stay unreadable until this many more have been freed.
constexpr std::size_t kKeptPages = 4096;

class PageBlocks {
  public:
    void* Take(std::size_t size) {
        if (size > kPage || !Reserved())
            return nullptr;
        std::uint32_t page;
        bool fresh = false;
        {
            Lock lock(FLock);
            if (FFreeCount > 0) {
                page = FFree[--FFreeCount];
            } else if (FUsed < kPages) {
                page = FUsed++;
                fresh = true;
            } else {
                return nullptr;
            }
        }
        void* block = FBase + page * kPage;
        DWORD old;
        if (fresh ? !VirtualAlloc(block, kPage, MEM_COMMIT, PAGE_READWRITE)
                  : !VirtualProtect(block, kPage, PAGE_READWRITE, &old))
            std::abort();
        return block;
    }

    // Whether block is one of these pages; if so, it is unreadable now.
    bool Give(void* block) {
        auto* at = static_cast<unsigned char*>(block);
        if (!FBase || at < FBase || at >= FBase + kPages * kPage)
            return false;
        DWORD old;
        if (!VirtualProtect(block, kPage, PAGE_NOACCESS, &old))
            std::abort();
        const auto page = static_cast<std::uint32_t>((at - FBase) / kPage);
        Lock lock(FLock);
        if (FKeptCount == kKeptPages)
            FFree[FFreeCount++] = FKept[FKeptNext]; // the oldest goes back
        else
            ++FKeptCount;
        FKept[FKeptNext] = page;
        FKeptNext = (FKeptNext + 1) % kKeptPages;
        return true;
    }

  private:
    class Lock {
      public:
        explicit Lock(SRWLOCK& lock) : FHeld(lock) { AcquireSRWLockExclusive(&FHeld); }
        ~Lock() { ReleaseSRWLockExclusive(&FHeld); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        SRWLOCK& FHeld;
    };

    bool Reserved() {
        Lock lock(FLock);
        if (!FBase && !FReserveFailed) {
            FBase = static_cast<unsigned char*>(
                VirtualAlloc(nullptr, kPages * kPage, MEM_RESERVE, PAGE_NOACCESS));
            FReserveFailed = FBase == nullptr;
        }
        return FBase != nullptr;
    }

    SRWLOCK FLock = SRWLOCK_INIT;
    unsigned char* FBase = nullptr;
    bool FReserveFailed = false;
    std::uint32_t FUsed = 0; // pages handed out at least once
    std::uint32_t FFree[kPages] = {};
    std::uint32_t FFreeCount = 0;
    // A ring of the pages freed last; once full, the oldest goes back to FFree.
    std::uint32_t FKept[kKeptPages] = {};
    std::uint32_t FKeptCount = 0;
    std::uint32_t FKeptNext = 0;
};

// Constant-initialised: ready before any constructor of the program runs.
constinit PageBlocks gPages;

} // namespace

void* operator new(std::size_t size) {
    if (void* block = gPages.Take(size))
        return block;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    if (!block || gPages.Give(block))
        return;
    std::memset(block, 0xDD, _msize(block));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
