#pragma once
// Remote control by a WebDriver, only when the program was asked for it.

#include "shell/shell_impl.h"

namespace corvantis::shell {

// Lets a WebDriver start sessions on `context`; each drives the window that is already there.
// The event loop ends when the session ends or the driver that started the program is gone.
void allow_automation(WebKitWebContext* context, Application::Impl& app);

// Closes `window` when the driver closes its web view.
void follow_automation(WindowState& window);

}  // namespace corvantis::shell
