#pragma once
// Remote control by a WebDriver, only when the program was asked for it.

#include "shell/shell_impl.h"

namespace corvantis::shell {

// Lets a WebDriver start sessions on `context`; each drives the window that is already there.
void allow_automation(WebKitWebContext* context, Application::Impl& app);

}  // namespace corvantis::shell
