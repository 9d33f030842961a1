#pragma once
// One GTK window with its web view, made from a window record.

#include <string>

#include "shell/shell_impl.h"

namespace corvantis::shell {

// Creates, shows and loads the window of `config`; it belongs to `app` until it is destroyed,
// and the event loop ends when the last window is gone.
void create_window(Application::Impl& app, const WindowConfig& config);

// Tells the user `text` in the program's own dialog over `window`, as the page's alerts are
// shown: under automation through WebKit's alert, which WebDriver answers. Returns at once.
void tell_user(WindowState& window, const std::string& text);

}  // namespace corvantis::shell
