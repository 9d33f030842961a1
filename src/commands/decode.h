#pragma once
// Argument decoding by key, with the rejection texts the page receives.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ipc/ipc.h"

namespace corvantis::commands {

// A text quoted with backslash escapes, as the description of a refused string shows it.
std::string quote_for_description(std::string_view text);

// Decodes the arguments of one command in order. After the first failure every later read returns
// a default value and the failure stays the first one.
class Args {
 public:
  Args(std::string_view command, const shell::Payload& payload);

  std::string text(std::string_view key);
  std::int32_t i32(std::string_view key);
  std::optional<std::string> optional_text(std::string_view key);

  bool failed() const { return failure_.has_value(); }
  const std::string& failure() const { return *failure_; }

 private:
  // The member named `key`, or null when the arguments lack it (or are not an object).
  const nlohmann::json* find(std::string_view key) const;
  // The member named `key`; null after recording the failure when it cannot be read.
  const nlohmann::json* required(std::string_view key);
  bool fail_if_bytes(std::string_view key);
  void fail(std::string_view key, const std::string& reason);

  std::string_view command_;
  const shell::Payload& payload_;
  std::optional<std::string> failure_;
};

}  // namespace corvantis::commands
