#pragma once
// One request of the headless hosts: {"cmd": NAME, "args": VALUE} (or {"cmd": NAME, "bytes":
// [...]} for a raw-bytes call) in, one answer line out.

#include <optional>
#include <string>
#include <string_view>

#include "shell/ipc.h"

namespace corvantis::tools {

// The page command a line asks for, or nothing when the line is not such an object.
std::optional<shell::PageCommand> parse_request(std::string_view line);

// `{"ok":REPLY}` or `{"err":"TEXT"}`, without a line feed.
std::string answer_line(const shell::CommandReply& reply);

// The text for a line that is not a request.
std::string bad_request_line();

}  // namespace corvantis::tools
