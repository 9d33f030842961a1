#pragma once
// One GTK window with its web view, made from a window record.

#include "shell/shell_impl.h"

namespace corvantis::shell {

// Creates, shows and loads the window of `config`; it belongs to `app` until it is destroyed,
// and the event loop ends when the last window is gone.
void create_window(Application::Impl& app, const WindowConfig& config);

}  // namespace corvantis::shell
