// The bridge's page-message reader: any bytes give a command or the malformed-message text, and a
// command's JSON arguments can be written out again as JSON. Its JSON reader agrees with the
// library's own on every text, but for the digits it keeps of wide integers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "shell/ipc/ipc.h"
#include "shell/ipc/json_text.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// The value the library's reader gives: a wide integer becomes the nearest double.
void widen_to_double(nlohmann::json& value) {
  if (const auto digits = corvantis::shell::wide_integer_digits(value)) {
    value = std::stod(std::string(*digits));
  } else if (value.is_structured()) {
    for (auto& member : value) widen_to_double(member);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvantis::shell;
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  auto mine = parse_json_text(message);
  const auto library = nlohmann::json::parse(message, nullptr, false);
  require(mine.has_value() == !library.is_discarded(), "both readers accept the same texts");
  if (mine) {
    widen_to_double(*mine);
    require(*mine == library, "both readers give the same value");
  }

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
