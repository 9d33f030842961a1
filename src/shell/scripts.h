#pragma once
// The page's bridge in a web view: its scripts and the script-message channels that carry its
// calls to the application.

#include "shell/shell_impl.h"

namespace corvantis::shell {

// A content manager with the bridge scripts and channels for `window`, whose messages are
// answered by its application. The caller owns the reference.
WebKitUserContentManager* bridge_content_manager(WindowState& window);

}  // namespace corvantis::shell
