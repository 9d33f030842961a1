#pragma once
// The "ready" line that the start-up probe and the floor print when their page has its answer:
// wall-clock time in nanoseconds, then the peak resident memory (KiB) of this process, the sum of
// its child processes' peaks (the web and network processes) and the CPU time (ms) those children
// have used so far, which a loaded machine disturbs far less than the wall-clock time. The process
// then ends at once.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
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

// User plus system CPU time of a process in milliseconds, from /proc/PID/stat; -1 when unreadable.
inline long cpu_ms(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  // After the name: state (field 3) ... utime (14) and stime (15).
  const char* p = stat.c_str() + end_of_name + 2;
  for (int field = 3; field < 14; ++field) p = std::strchr(p, ' ') + 1;
  char* next = nullptr;
  const long utime = std::strtol(p, &next, 10);
  const long stime = std::strtol(next, nullptr, 10);
  return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

struct ChildrenUsage {
  long peak_kib = 0;
  long cpu_ms = 0;
};

inline ChildrenUsage children_usage() {
  ChildrenUsage sum;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return {-1, -1};
  const long self = getpid();
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (status_field(pid, "PPid") != self) continue;
    sum.peak_kib += status_field(pid, "VmHWM");
    sum.cpu_ms += cpu_ms(pid);
  }
  closedir(proc);
  return sum;
}

[[noreturn]] inline void report_ready_and_exit() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  const ChildrenUsage children = children_usage();
  std::printf("ready %lld %ld %ld %ld\n", ns, status_field("self", "VmHWM"), children.peak_kib,
              children.cpu_ms);
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace corvantis::bench
