/*
 * Checks parse_page_message from both sides. Well-formed command objects must come back as a
 * PageCommand whose name and payload match the expected ones; the payload is either JSON args or
 * RawBytes from a "bytes" array. Every other input must come back as the string
 * kMalformedMessageText instead of crashing.
 */
#include "shell/ipc/ipc.h"

#include <gtest/gtest.h>

namespace corvantis::shell {
namespace {

using nlohmann::json;

// nested(3) gives "[[[]]]". Inside the message's own object, nested(kMaxMessageDepth - 1) brings
// the total nesting to exactly kMaxMessageDepth, which is accepted, while nested(kMaxMessageDepth)
// is refused.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(PageMessage, CommandWithArgumentsOrBytes) {
  const struct {
    std::string message;
    std::string name;
    Payload payload;
  } cases[] = {
      {R"({"command":"crear_activo","args":{"name":"Ñ","userId":1}})", "crear_activo",
       json{{"name", "Ñ"}, {"userId", 1}}},
      {R"({"command":"x"})", "x", json::object()},
      {R"({"command":"x","args":null})", "x", json(nullptr)},
      {R"({"command":"x","args":[1,"a"],"extra":true})", "x", json{1, "a"}},
      {R"({"command":"x","bytes":[0,1,255]})", "x", RawBytes{{0, 1, 255}}},
      {R"({"command":"x","bytes":[]})", "x", RawBytes{}},
      {R"({"command":"x","args":)" + nested(kMaxMessageDepth - 1) + "}", "x",
       json::parse(nested(kMaxMessageDepth - 1))},
      {R"({"command":"x","args":")" + std::string(1000, '[') + R"("})", "x",
       json(std::string(1000, '['))},  // brackets inside a string are no nesting
  };
  for (const auto& c : cases) {
    const auto parsed = parse_page_message(c.message);
    ASSERT_TRUE(std::holds_alternative<PageCommand>(parsed)) << c.message.substr(0, 80);
    const auto& command = std::get<PageCommand>(parsed);
    EXPECT_EQ(command.name, c.name);
    // The alternative of the expected payload picks the comparison: RawBytes by its bytes, JSON by
    // value. The ASSERT keeps std::get from throwing when the parsed alternative differs.
    if (const auto* raw = std::get_if<RawBytes>(&c.payload)) {
      ASSERT_TRUE(std::holds_alternative<RawBytes>(command.payload));
      EXPECT_EQ(std::get<RawBytes>(command.payload).bytes, raw->bytes);
    } else {
      ASSERT_TRUE(std::holds_alternative<json>(command.payload));
      EXPECT_EQ(std::get<json>(command.payload), std::get<json>(c.payload));
    }
  }
}

TEST(PageMessage, AnythingElseIsMalformedAndNeverCrashes) {
  // A million levels, far past the bound, must be refused the same way as the case one level over
  // it.
  const std::string deep = R"({"command":"x","args":)" + nested(1'000'000) + "}";
  const std::string cases[] = {
      "",
      "null",
      "42",
      "\"texto\"",
      "[\"command\"]",
      "{",
      R"({"command":1})",
      R"({"command":null,"args":{}})",
      R"({"args":{}})",
      R"({"command":"x","args":{}} trailing)",
      R"({"command":"x","bytes":[256]})",
      R"({"command":"x","bytes":[-1]})",
      R"({"command":"x","bytes":[1.5]})",
      R"({"command":"x","bytes":["1"]})",
      "{\"command\":\"\xff\"}",   // not UTF-8
      R"({"command":"\ud800"})",  // unpaired surrogate
      R"({"command":"x","args":)" + nested(kMaxMessageDepth) + "}",
      deep,
      std::string(1'000'000, '{'),
  };
  for (const auto& message : cases) {
    const auto parsed = parse_page_message(message);
    // The prefix of 80 keeps failure output readable for the inputs of a megabyte.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << message.substr(0, 80);
    EXPECT_EQ(std::get<std::string>(parsed), kMalformedMessageText);
  }
}

}  // namespace
}  // namespace corvantis::shell
