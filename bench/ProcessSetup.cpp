// Benchmarks run in a process set up as the application's.
#include "platform/ProcessMemory.h"

namespace {
const bool kSetUp = (KeepFreedMemoryForReuse(), true);
}
