#include "platform/allocator.h"

#include <malloc.h>

namespace corvantis::platform {

void keep_reply_memory() {
  // 32 MiB is the largest mmap threshold glibc accepts on 64-bit; a fixed value also stops it
  // from moving the threshold on its own.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

void share_one_arena() { mallopt(M_ARENA_MAX, 1); }

void return_free_memory() { malloc_trim(0); }

}  // namespace corvantis::platform
