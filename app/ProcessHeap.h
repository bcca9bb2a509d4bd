#pragma once

// How the C library's heap treats freed memory, set once at start-up by the program and by
// anything that measures it.
class ProcessHeap {
public:
    // The software Vulkan driver frees and reallocates buffers of a few megabytes on every frame.
    // By default the C library hands such memory back to the system and the next frame faults it
    // in again, page by page, which costs most of a frame. Served from the heap and never trimmed,
    // the memory stays mapped.
    static void keepFreedMemoryMapped();
};
