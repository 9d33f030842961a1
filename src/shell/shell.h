#pragma once
// The desktop shell: one GTK window per configured window record, each with a web view that shows
// the embedded page under the application's own origin and carries page commands to the program.

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "shell/app_handle.h"
#include "shell/context.h"
#include "shell/ipc/ipc.h"

namespace corvantis::shell {

struct ShellError {
  std::string message;
};

class Application;

// Called on the main thread each time a window commits a new document (a start, a reload, any
// navigation), with the application's state.
using PageLoadHook = std::function<void(StateRegistry&)>;

// Called on the main thread when the page ends its session (the built-in "plugin:session|end").
using SessionEndHook = std::function<void(StateRegistry&)>;

class Builder {
 public:
  static Builder default_builder() { return Builder(); }

  Builder& setup(SetupHook hook);
  Builder& invoke_handler(Dispatcher dispatcher);
  Builder& on_page_load(PageLoadHook hook);
  Builder& on_session_end(SessionEndHook hook);
  // Lets a WebDriver take over the window's web view (tests only); off unless asked for.
  Builder& automation(bool allowed);
  // Keeps WebKit's GPU compositing even without a GPU (for a driver comparing the two drawings).
  Builder& composited(bool keep);
  // Fails when the display cannot be opened or the configuration cannot be shown.
  std::variant<std::unique_ptr<Application>, ShellError> build(AppContext context);

 private:
  SetupHook hook_;
  Dispatcher dispatcher_;
  PageLoadHook page_load_hook_;
  SessionEndHook session_end_hook_;
  bool automation_ = false;
  bool composited_ = false;
};

class Application : public AppHandle {
 public:
  ~Application() override;
  StateRegistry& state() override;
  const PathResolver& path() const override;

  // Runs the event loop on the calling thread until the last window closes, then ends the process
  // with status 0.
  [[noreturn]] void run();

  struct Impl;

 private:
  friend class Builder;
  explicit Application(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvantis::shell
