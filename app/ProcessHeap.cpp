#include "app/ProcessHeap.h"

#include <malloc.h>

namespace {

// Larger than any block the Vulkan driver frees and allocates again on every frame.
constexpr int kKeptHeapBytes = 32 * 1024 * 1024;

} // namespace

void ProcessHeap::keepFreedMemoryMapped()
{
    mallopt(M_MMAP_THRESHOLD, kKeptHeapBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes * 2);
    mallopt(M_TOP_PAD, kKeptHeapBytes);
}
