#pragma once

// Large lists make commands allocate and free tens of megabytes of working
// arrays. Memory that the C library hands back to the system must be faulted
// in again, page by page, by the next command; on virtual machines a fault
// can cost 10 us. Keeping freed memory in the process for reuse avoids that.
// Called once, first thing in main.
void KeepFreedMemoryForReuse();
