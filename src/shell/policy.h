#pragma once
// What a web view may show and what it saves: navigation stays on the application's own pages,
// and responses the view cannot show become downloads into the user's download folder.

#include "shell/shell_impl.h"

namespace corvantis::shell {

// Connects the navigation and response policy to `view`.
void apply_navigation_policy(WebKitWebView* view);

// Saves every download of `context` under a name that overwrites nothing; one that cannot be
// saved is told to the user over the window of its web view. `app` outlives `context`.
void save_downloads(WebKitWebContext* context, Application::Impl& app);

}  // namespace corvantis::shell
