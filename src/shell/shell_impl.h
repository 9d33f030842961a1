#pragma once
// The shell's inside, shared by its GTK parts: the application's state and one state per window.
// Everything here runs on the main thread.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace corvantis::shell {

struct WindowState {
  Application::Impl* app = nullptr;
  WindowConfig config;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
};

struct Application::Impl {
  AppContext context;
  SetupHook hook;
  Dispatcher dispatcher;
  PageLoadHook page_load_hook;
  SessionEndHook session_end_hook;
  std::unique_ptr<StateRegistry> registry = std::make_unique<StateRegistry>();
  PathResolver resolver;
  WebKitWebContext* web_context = nullptr;
  std::vector<std::unique_ptr<WindowState>> windows;
  int open_windows = 0;
  Application* owner = nullptr;
  bool automation = false;
  // The web views paint without GPU compositing (see prepare_drawing).
  bool software_drawing = false;

  explicit Impl(AppContext ctx) : context(std::move(ctx)), resolver(context.config.identifier) {}

  // Opens the configured windows, then runs the setup hook once.
  void start();
  // The one web context of the process, made on first use.
  WebKitWebContext* ensure_web_context();
  // The answer to one bridge message of `window`: "R" + reply JSON or "E" + error text.
  std::string answer_message(WindowState& window, const std::string& message);
  void page_loaded() {
    if (page_load_hook) page_load_hook(*registry);
  }
};

// A page without an address is no page of the application's own.
inline ExecutionContext origin_of(const char* uri) {
  return uri != nullptr ? context_of_page(uri) : ExecutionContext::remote;
}

// Who sent a bridge message: only the program's page itself counts as local; another document of
// the origin (an error response, say) is refused like a page from elsewhere.
inline ExecutionContext sender_of(const char* uri) {
  return uri != nullptr && is_app_page(uri) ? ExecutionContext::local : ExecutionContext::remote;
}

}  // namespace corvantis::shell
