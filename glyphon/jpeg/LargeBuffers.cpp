/*
 * Hands out raw memory from one of two sources, chosen by size: on Linux, requests of kHugePage or
 * more get their own aligned mapping, and the rest come from operator new.
 */
#include "glyphon/jpeg/LargeBuffers.h"

#include <cstdint>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace glyphon {

void* allocateLarge(size_t bytes) {
#if defined(__linux__)
    if (bytes >= kHugePage) {
        // huge pages need a 2 MB aligned range: map one more, cut off both ends
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* mapped =
            mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start)
            munmap(mapped, aligned - start);
        // With start at 5 MB, aligned is 6 MB: 1 MB is cut off in front and 1 MB behind, leaving
        // exactly the rounded length that freeLarge() unmaps.
        if (const size_t tail = start + kHugePage - aligned)
            munmap(reinterpret_cast<void*>(aligned + rounded), tail);
        void* p = reinterpret_cast<void*>(aligned);
        madvise(p, rounded, MADV_HUGEPAGE); // a hint: without it the pages are small
        return p;
    }
#endif
    return ::operator new(bytes);
}

// bytes must be the size given to allocateLarge(): it selects the matching release and yields the
// mapping's length again.
void freeLarge(void* p, size_t bytes) noexcept {
    if (!p)
        return;
#if defined(__linux__)
    if (bytes >= kHugePage) {
        munmap(p, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        return;
    }
#endif
    ::operator delete(p);
}

} // namespace glyphon
