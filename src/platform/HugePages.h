#pragma once

#include <cstddef>

namespace lumora {

// Memory of whole 2 MiB pages, aligned to them and advised to the kernel as
// huge pages, so that first touching it costs a page fault per 2 MiB instead
// of one per 4 KiB. Uninitialised; nullptr when it cannot be had. Freed with
// std::free.
void* AllocateInHugePages(size_t bytes);

}  // namespace lumora
