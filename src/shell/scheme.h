#pragma once
// The application's own URI scheme: serves the embedded page files to the web views.

#include "shell/shell_impl.h"

namespace corvantis::shell {

// Registers kAppScheme on `context` as a secure, CORS-enabled scheme served from `app`'s assets.
void register_app_scheme(WebKitWebContext* context, Application::Impl& app);

}  // namespace corvantis::shell
