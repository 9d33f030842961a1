#pragma once
// The page-side bridge scripts, built from the .js files in bridge/ at build time, so that the
// window and the browser-test host run the same bridge code.

#include <string_view>

namespace corvantis::shell {

// How a host's bridge reaches the back end: the window's script-message channel, or HTTP.
enum class BridgeTransport { window, http };

// The whole bridge script for the host's transport: defines window.__CORVANTIS__ with its one
// method invoke(command, args), which resolves with the reply or rejects with the error text.
std::string_view bridge_script(BridgeTransport transport);

// The window's half in the bridge's own script world: carries the page's calls to the
// script-message channel "bridge" and hands the answers back.
std::string_view bridge_world_script();

}  // namespace corvantis::shell
