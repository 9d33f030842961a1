// Process entry: builds the shell application around the setup hook and the command dispatcher,
// has the generated context built on its own thread, and hands the main thread to the event loop.

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/app_context.h"
#include "app/application.h"
#include "app/setup.h"
#include "commands/dispatch.h"
#include "platform/allocator.h"
#include "platform/process.h"
#include "shell/shell.h"

namespace corvantis::app {

namespace {

constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;
constexpr const char* kContextThreadName = "context-builder";

void* context_thread_body(void* out) {
  pthread_setname_np(pthread_self(), kContextThreadName);
  *static_cast<std::optional<shell::AppContext>*>(out) = run_context_builder();
  return nullptr;
}

// The context is built on a thread with a big stack and handed back by value.
std::optional<shell::AppContext> build_context_on_thread() {
  std::optional<shell::AppContext> context;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStackSize);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, context_thread_body, &context);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal_startup("unable to create thread with 8MiB stack", std::strerror(rc));
  pthread_join(thread, nullptr);
  return context;
}

// Started without standard streams, the next files opened would take their numbers: the display
// connection would then receive the notice. Holding them on /dev/null drops such writes instead.
void hold_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int null_fd = open("/dev/null", O_RDWR);
      if (null_fd >= 0 && null_fd != fd) close(null_fd);  // a lower number was free after all
    }
  }
}

}  // namespace

[[noreturn]] void run_application(bool automation, bool composited) {
  auto builder = application_builder();
  builder.automation(automation);
  builder.composited(composited);

  auto context = build_context_on_thread();
  if (!context) fatal_startup("the generated application context failed during its creation");

  auto built = builder.build(std::move(*context));
  if (auto* error = std::get_if<shell::ShellError>(&built)) {
    fatal_startup("error while running the application", error->message);
  }
  std::get<std::unique_ptr<shell::Application>>(built)->run();
}

namespace {

// Only the exact flags a driver passes count; every other argument is ignored.
bool has_argument(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

// WebKit opens a remote inspector (and so remote control of the page) on the address these name.
// Only a WebDriver, which starts the program with --automation, may have one; anywhere else they
// are dropped before any thread starts and before GTK and WebKit read the environment.
constexpr const char* kInspectorVariable = "WEBKIT_INSPECTOR_SERVER";
constexpr const char* kInspectorHttpVariable = "WEBKIT_INSPECTOR_HTTP_SERVER";
constexpr const char* kWebDriverProgram = "WebKitWebDriver";

void refuse_remote_control() {
  unsetenv(kInspectorVariable);
  unsetenv(kInspectorHttpVariable);
}

// WebKitWebDriver asks for its session on a loopback port of its choosing; an address of any
// other form did not come from it.
bool is_driver_address(const char* value) {
  constexpr std::string_view kLoopback = "127.0.0.1:";
  const std::string_view text = value != nullptr ? value : "";
  if (!text.starts_with(kLoopback)) return false;
  const auto port = text.substr(kLoopback.size());
  return !port.empty() && port.size() <= 5 &&
         port.find_first_not_of("0123456789") == std::string_view::npos;
}

// Automation is on only when the driver itself started the program with the flag, and then the
// program listens only where the driver asked: started by hand, the flag counts for nothing.
bool admit_automation(int argc, char** argv) {
  const bool admitted = has_argument(argc, argv, "--automation") &&
                        platform::parent_program_name() == kWebDriverProgram &&
                        is_driver_address(std::getenv(kInspectorVariable));
  if (admitted) {
    unsetenv(kInspectorHttpVariable);
  } else {
    refuse_remote_control();
  }
  return admitted;
}

}  // namespace

int program_entry(int argc, char** argv) {
  const bool automation = admit_automation(argc, argv);
  // A driver may ask for the composited drawing of a machine with a GPU, to compare it with the
  // one users get here.
  const bool composited = automation && has_argument(argc, argv, "--compositing");
  platform::keep_reply_memory();
  // A console that went away must not end the program: such writes are dropped.
  std::signal(SIGPIPE, SIG_IGN);
  hold_standard_streams();
  run_application(automation, composited);
}

}  // namespace corvantis::app

int main(int argc, char** argv) { return corvantis::app::program_entry(argc, argv); }
