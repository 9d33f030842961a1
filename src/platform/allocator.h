#pragma once

namespace corvantis::platform {

// A list reply of many thousand rows is megabytes. Left to its defaults, the allocator maps each
// such block afresh and hands it back to the kernel when it is freed, so every call pays the page
// faults again; this keeps freed memory in the process. Called once, first thing in each host.
void keep_reply_memory();

// Has every thread allocate from the one main arena. Otherwise each thread may get an arena of its
// own whose free memory stays mapped whatever return_free_memory does. Call before any thread
// starts; for hosts with a thread per connection, where it also bounds the peak of a burst.
void share_one_arena();

// Hands the memory that is free in the process back to the kernel, whatever keep_reply_memory
// keeps (in the main arena: see share_one_arena). Costs a walk over the allocator's free lists: for
// after a burst, not after every call.
void return_free_memory();

}  // namespace corvantis::platform
