#pragma once

namespace corvantis::platform {

// A list reply of many thousand rows is megabytes. Left to its defaults, the allocator maps each
// such block afresh and hands it back to the kernel when it is freed, so every call pays the page
// faults again; this keeps freed memory in the process. Called once, first thing in each host.
void keep_reply_memory();

}  // namespace corvantis::platform
