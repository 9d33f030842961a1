// The bridge's page-message reader: any bytes give a command or the malformed-message text, and a
// command's JSON arguments can be written out again as JSON.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>

#include "shell/ipc.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvantis::shell;
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  const auto parsed = parse_page_message(message);
  if (const auto* text = std::get_if<std::string>(&parsed)) {
    require(*text == kMalformedMessageText, "a refused message gives the malformed text");
    return 0;
  }
  const auto& command = std::get<PageCommand>(parsed);
  if (const auto* args = std::get_if<nlohmann::json>(&command.payload))
    require(nlohmann::json::accept(args->dump()), "the arguments write out as JSON");
  return 0;
}
