#include "platform/ProcessMemory.h"

#include <malloc.h>

void KeepFreedMemoryForReuse() {
    // Blocks up to 32 MB (the largest the library allows) come from the heap
    // instead of fresh mappings, and the heap is not trimmed below 512 MB of
    // free space.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}
