/*
 * Finds the parent's executable through the Linux /proc/<ppid>/exe symlink and keeps only its file
 * name.
 */
#include "platform/process.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace corvantis::platform {

std::string parent_program_name() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(getppid()) + "/exe", ec);
  return ec ? std::string() : exe.filename().string();
}

}  // namespace corvantis::platform
