#pragma once
// The "ready" line that the start-up probe and the floor print when their page has its answer:
// wall-clock time in nanoseconds, then the peak resident memory (KiB) of this process and the sum
// of its child processes' peaks (the web and network processes). The process then ends at once.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace corvantis::bench {

// A field of /proc/PID/status as a number ("VmHWM", "PPid"); -1 when it is not there.
inline long status_field(const std::string& pid, const std::string& field) {
  std::ifstream in("/proc/" + pid + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

inline long children_peak_kib() {
  long sum = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  const long self = getpid();
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (status_field(pid, "PPid") == self) sum += status_field(pid, "VmHWM");
  }
  closedir(proc);
  return sum;
}

[[noreturn]] inline void report_ready_and_exit() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  std::printf("ready %lld %ld %ld\n", ns, status_field("self", "VmHWM"), children_peak_kib());
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace corvantis::bench
