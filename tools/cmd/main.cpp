// corvantis-cmd DATABASE_PATH: runs the program's commands from standard input, one JSON request
// per line, answering each with one line on standard output. For acceptance checks and tests.

#include <cstdio>
#include <iostream>
#include <string>

#include "cmd/request_line.h"
#include "platform/allocator.h"
#include "shell/ipc/state_registry.h"

int main(int argc, char** argv) {
  corvantis::platform::keep_reply_memory();
  // A database path never starts with "-": such an argument is an option this host does not
  // have ("--help"), not a file to create. A file of that name is still reached as "./-name".
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: corvantis-cmd DATABASE_PATH\n", stderr);
    return 2;
  }
  corvantis::shell::StateRegistry registry;
  if (!corvantis::tools::open_command_state(registry, argv[1])) return 101;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::string answer = corvantis::tools::answer_request(registry, line);
    answer += '\n';
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fflush(stdout);
  }
  return 0;
}
