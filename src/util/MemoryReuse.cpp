#include "util/MemoryReuse.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace cashbook {

void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    // Blocks below 32 MB come from the heap, and the heap is given back only
    // when 64 MB lie free at its top: a 9,999-row ledger and its copies fit
    // well within that, and a much larger one is still given back.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 4 * 1024 * 1024);
#endif
}

} // namespace cashbook
