/*
 * Allocates memory in whole 2 MiB pages aligned to 2 MiB, and asks the kernel to back it with huge
 * pages.
 */
#include "HugePages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace lumora {

void* AllocateInHugePages(size_t bytes)
{
    constexpr size_t kHugePage = size_t{2} << 20;
    // Rounds up to whole pages, so 3 MiB becomes 4 MiB and zero stays zero.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, rounded) != 0)
        return nullptr;
    madvise(memory, rounded, MADV_HUGEPAGE);  // advice only: failing is harmless
    return memory;
}

}  // namespace lumora
