#pragma once
// The "ready" line that the start-up probe and the floor print for the moment their page has its
// answer: "ready NS UI WEB OTHER WEB_CPU OTHER_CPU WEB_CPU_1S OTHER_CPU_1S", the wall-clock time
// in nanoseconds, the peak resident memory (KiB) of this process, of its web process and of its
// other child processes together (the network process), then the CPU time (ms) those children
// have used so far, which a loaded machine disturbs far less than the wall-clock time, and the
// same one second after the answer (what the page goes on spending once it has answered). The line
// is printed at that second and the process ends.

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

// A process's name as the kernel keeps it (15 bytes at most).
inline std::string process_name(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

struct ChildrenUsage {
  long peak_kib = 0;  // all children together
  long cpu_ms = 0;
  long web_peak_kib = 0;  // the web process alone
  long web_cpu_ms = 0;
};

inline ChildrenUsage children_usage() {
  ChildrenUsage sum;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return {-1, -1, -1, -1};
  const long self = getpid();
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (status_field(pid, "PPid") != self) continue;
    const long peak = status_field(pid, "VmHWM");
    const long cpu = cpu_ms(pid);
    sum.peak_kib += peak;
    sum.cpu_ms += cpu;
    if (process_name(pid).starts_with("WebKitWebProces")) {
      sum.web_peak_kib += peak;
      sum.web_cpu_ms += cpu;
    }
  }
  closedir(proc);
  return sum;
}

// Takes the figures of the answer now and returns; a second later the line is printed and the
// process ends, the program's own threads running on meanwhile.
inline void report_ready_then_exit() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  const long ui_peak = status_field("self", "VmHWM");
  const ChildrenUsage children = children_usage();
  std::thread([=] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const ChildrenUsage later = children_usage();
    std::printf("ready %lld %ld %ld %ld %ld %ld %ld %ld\n", ns, ui_peak, children.web_peak_kib,
                children.peak_kib - children.web_peak_kib, children.web_cpu_ms,
                children.cpu_ms - children.web_cpu_ms, later.web_cpu_ms,
                later.cpu_ms - later.web_cpu_ms);
    std::fflush(stdout);
    std::_Exit(0);
  }).detach();
}

}  // namespace corvantis::bench
