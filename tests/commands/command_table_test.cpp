// The command table kept by hand in fixtures/command_table.tsv: every command name in registration
// order, and every argument key in decoding order with its kind. Each key is found by sending the
// keys before it with good values and a refused value (or nothing) from it on: the rejection must
// name exactly that key.

#include <fstream>
#include <sstream>

#include "fixture.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

struct Argument {
  std::string key, kind;  // kind: text, integer or optional
};
struct CommandRow {
  std::string name;
  std::vector<Argument> arguments;
};

std::vector<CommandRow> command_table() {
  std::ifstream in(std::string(CORVANTIS_COMMAND_FIXTURES) + "/command_table.tsv");
  EXPECT_TRUE(in.good()) << "fixture command_table.tsv is missing";
  std::vector<CommandRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    CommandRow row;
    row.name = line.substr(0, line.find('\t'));
    std::istringstream words(line.substr(line.find('\t') + 1));
    for (std::string word; words >> word;)
      row.arguments.push_back({word.substr(0, word.find(':')), word.substr(word.find(':') + 1)});
    rows.push_back(std::move(row));
  }
  return rows;
}

json good_value(const Argument& argument) {
  return argument.kind == "integer" ? json(1) : json("x");
}

TEST(CommandTable, NamesInRegistrationOrder) {
  std::vector<std::string> expected, registered;
  for (const auto& row : command_table()) expected.push_back(row.name);
  for (auto name : command_names()) registered.emplace_back(name);
  EXPECT_EQ(registered, expected) << "the command names or their registration order differ";
}

TEST_F(CommandTest, EveryKeyDecodesInTableOrderWithItsKind) {
  for (const auto& row : command_table()) {
    for (std::size_t i = 0; i < row.arguments.size(); ++i) {
      json args = json::object();
      for (std::size_t k = 0; k < i; ++k) args[row.arguments[k].key] = good_value(row.arguments[k]);
      for (std::size_t k = i; k < row.arguments.size(); ++k) args[row.arguments[k].key] = true;
      const Argument& bad = row.arguments[i];
      const std::string expectation = bad.kind == "integer" ? "i32" : "a string";
      EXPECT_EQ(err(row.name, args), "invalid args `" + bad.key + "` for command `" + row.name +
                                         "`: invalid type: boolean `true`, expected " + expectation)
          << "argument " << i + 1 << " of " << row.name;
    }
  }
}

TEST_F(CommandTest, EveryRequiredKeyIsMissedInTableOrder) {
  for (const auto& row : command_table()) {
    json args = json::object();
    for (const auto& argument : row.arguments) {
      if (argument.kind != "optional") {
        EXPECT_EQ(err(row.name, args), "invalid args `" + argument.key + "` for command `" +
                                           row.name + "`: command " + row.name +
                                           " missing required key " + argument.key)
            << row.name;
      }
      args[argument.key] = good_value(argument);
    }
  }
}

}  // namespace
}  // namespace corvantis::commands::testing
