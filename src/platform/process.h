#pragma once
// Who started this process. A Windows port reads the parent's image name from a process snapshot.

#include <string>

namespace corvantis::platform {

// The file name (no folder) of the program the parent process runs; empty when it cannot be read
// (no parent left, or no right to look).
std::string parent_program_name();

}  // namespace corvantis::platform
