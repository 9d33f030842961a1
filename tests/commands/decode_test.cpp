// Argument decoding through the dispatcher: the rejection texts the page receives.

#include "commands/decode.h"

#include <ostream>

#include "fixture.h"
#include "platform/platform.h"
#include "shell/ipc/ipc.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

struct DecodeCase {
  const char* command;
  const char* args;  // JSON text
  const char* error;
};

// Named by the call, the same from build to build (not by the case's bytes).
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.command << " " << c.args; }

// The text the page sends for `command` with the JSON text `args`.
std::string page_message(const char* command, const char* args) {
  // The args text is pasted in unparsed, so an integer wider than 64 bits reaches the message
  // parser with all its digits; for example, ("eliminar_activo", "{\"id\":1}") gives
  // {"command":"eliminar_activo","args":{"id":1}}. The command name is not escaped, so it must not
  // contain a quote.
  return std::string(R"({"command":")") + command + R"(","args":)" + args + "}";
}

// The dispatcher's reply to a message as the page sends it, read from its text; none when the
// text is not a command at all.
std::optional<shell::CommandReply> reply_to_text(const shell::StateRegistry& registry,
                                                 const std::string& message) {
  const auto parsed = shell::parse_page_message(message);
  const auto* command = std::get_if<shell::PageCommand>(&parsed);
  // The parsed message is a variant; any alternative other than a page command yields no reply. An
  // empty optional can also come back from dispatch_command itself, as it does for an unregistered
  // name.
  if (command == nullptr) return std::nullopt;
  return dispatch_command(registry, *command);
}

// CommandTest supplies the database, the logged-in user and the ok/err helpers; the parameter
// supplies one rejection case per test.
class Decoding : public CommandTest, public ::testing::WithParamInterface<DecodeCase> {};

// Each case needs the exact rejection text and no new asset row, so decoding fails before any
// command body writes.
TEST_P(Decoding, RejectsWithText) {
  const auto& c = GetParam();
  log_in_as(add_user("a@x.co"));
  // Here the args go through json::parse, so every value must fit nlohmann's number types; wider
  // integers are tested from message text below.
  EXPECT_EQ(err(c.command, json::parse(c.args)), c.error);
  EXPECT_EQ(count("SELECT COUNT(*) FROM activos"), 0);
}

// Every asset field except userId, without braces, so a test can wrap it in an object that lacks
// the user key.
const char* kActivo =
    R"("name":"n","type":"t","category":"c","owner":"o","criticality":"Alto","status":"Activo","lastUpdate":"2024-01-01")";

// PrintTo above names each instance by its command and args, so test names do not depend on the
// case's bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, Decoding,
    ::testing::Values(
        DecodeCase{"eliminar_activo", R"({"id":2147483648})",
                   "invalid args `id` for command `eliminar_activo`: invalid value: integer "
                   "`2147483648`, expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":-2147483649})",
                   "invalid args `id` for command `eliminar_activo`: invalid value: integer "
                   "`-2147483649`, expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":7.5})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: floating point "
                   "`7.5`, expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":3.0})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: floating point "
                   "`3.0`, expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":1e21})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: floating point "
                   "`1e21`, expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":"7"})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: string \"7\", "
                   "expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":null})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: null, expected "
                   "i32"},
        DecodeCase{"eliminar_activo", R"({"id":true})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: boolean `true`, "
                   "expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":[1]})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: sequence, "
                   "expected i32"},
        DecodeCase{"eliminar_activo", R"({"id":{"a":1}})",
                   "invalid args `id` for command `eliminar_activo`: invalid type: map, expected "
                   "i32"},
        DecodeCase{"eliminar_activo", R"([1])",
                   "invalid args `id` for command `eliminar_activo`: command eliminar_activo "
                   "missing required key id"},
        DecodeCase{"editar_activo", R"({"id":"x","name":5})",
                   "invalid args `id` for command `editar_activo`: invalid type: string \"x\", "
                   "expected i32"},
        DecodeCase{"editar_activo", R"({"id":1,"name":5})",
                   "invalid args `name` for command `editar_activo`: invalid type: integer `5`, "
                   "expected a string"},
        DecodeCase{"crear_amenaza", R"({"name":"n","description":5})",
                   "invalid args `description` for command `crear_amenaza`: invalid type: "
                   "integer `5`, expected a string"},
        DecodeCase{"agregar_control_personalizado",
                   R"({"threatId":1,"name":"n","type":"t","threatType":"x"})",
                   "invalid args `description` for command `agregar_control_personalizado`: "
                   "command agregar_control_personalizado missing required key description"},
        DecodeCase{
            "eliminar_activo", R"({"id":"a\"b\\c\n\t\r\u0000\u001b\u0301é'"})",
            R"(invalid args `id` for command `eliminar_activo`: invalid type: string "a\"b\\c\n\t\r\0\u{1b}\u{301}é'", expected i32)"},
        DecodeCase{"login_usuario", R"({"email":"a"})",
                   "invalid args `password` for command `login_usuario`: command login_usuario "
                   "missing required key password"},
        DecodeCase{"login_usuario", R"({"email":false})",
                   "invalid args `email` for command `login_usuario`: invalid type: boolean "
                   "`false`, expected a string"}));

// Integers beyond 64 bits, read from the message text as the bridge and the hosts read it.
TEST_F(CommandTest, WideIntegersKeepTheirDigits) {
  log_in_as(add_user("a@x.co"));
  // An integer literal keeps all its digits in the rejection, whatever its width. A literal with a
  // fraction or exponent is a float and is shown in shortest round-trip form, so
  // 18446744073709551616.0 and 18446744073709551616e0 both read 1.8446744073709552e19. A string
  // field still reports "integer", and a value inside an array is reported only as "sequence".
  const DecodeCase cases[] = {
      {"eliminar_activo", R"({"id":18446744073709551616})",
       "invalid args `id` for command `eliminar_activo`: invalid value: integer "
       "`18446744073709551616`, expected i32"},
      {"eliminar_activo", R"({"id":18446744073709551615})",
       "invalid args `id` for command `eliminar_activo`: invalid value: integer "
       "`18446744073709551615`, expected i32"},
      {"eliminar_activo", R"({"id":-9223372036854775809})",
       "invalid args `id` for command `eliminar_activo`: invalid value: integer "
       "`-9223372036854775809`, expected i32"},
      {"eliminar_activo", R"({"id":-9223372036854775808})",
       "invalid args `id` for command `eliminar_activo`: invalid value: integer "
       "`-9223372036854775808`, expected i32"},
      {"get_activos_by_user", R"({"userId":123456789012345678901234567890})",
       "invalid args `userId` for command `get_activos_by_user`: invalid value: integer "
       "`123456789012345678901234567890`, expected i32"},
      {"eliminar_activo", R"({"id":18446744073709551616.0})",
       "invalid args `id` for command `eliminar_activo`: invalid type: floating point "
       "`1.8446744073709552e19`, expected i32"},
      {"eliminar_activo", R"({"id":18446744073709551616e0})",
       "invalid args `id` for command `eliminar_activo`: invalid type: floating point "
       "`1.8446744073709552e19`, expected i32"},
      {"login_usuario", R"({"email":18446744073709551616})",
       "invalid args `email` for command `login_usuario`: invalid type: integer "
       "`18446744073709551616`, expected a string"},
      {"crear_amenaza", R"({"name":"n","description":-99999999999999999999})",
       "invalid args `description` for command `crear_amenaza`: invalid type: integer "
       "`-99999999999999999999`, expected a string"},
      {"editar_activo", R"({"id":[18446744073709551616],"name":1})",
       "invalid args `id` for command `editar_activo`: invalid type: sequence, expected i32"},
  };
  for (const auto& c : cases) {
    const auto message = page_message(c.command, c.args);
    const auto reply = reply_to_text(registry_, message);
    // The reply must exist before the next two lines dereference it.
    ASSERT_TRUE(reply) << message;
    // Every case here is a rejection, so none may resolve.
    EXPECT_FALSE(reply->resolved) << message;
    EXPECT_EQ(reply->body, c.error) << message;
  }
}

// The 32-bit bounds of an id and of `userId`, read from the message text the page sends: the
// largest id reaches the body, one more is refused.
TEST_F(CommandTest, IdBoundsFromMessageText) {
  const std::int32_t user = add_user("a@x.co");
  // The id is moved to the 32-bit maximum before logging in, so userId 2147483647 names an
  // existing, logged-in user.
  ASSERT_TRUE(
      db::execute_statement(db(), "UPDATE users SET id = 2147483647 WHERE id = ?1", {user}).ok());
  log_in_as(2147483647);
  struct Case {
    const char* command;
    const char* args;
    bool resolved;
    const char* body;
  };
  // At the bound, deleting an absent asset resolves to null and listing assets resolves to an
  // empty array. One more is refused with the same "invalid value" text as any out-of-range
  // integer.
  const Case cases[] = {
      {"eliminar_activo", R"({"id":2147483647})", true, "null"},
      {"get_activos_by_user", R"({"userId":2147483647})", true, "[]"},
      {"eliminar_activo", R"({"id":2147483648})", false,
       "invalid args `id` for command `eliminar_activo`: invalid value: integer `2147483648`, "
       "expected i32"},
      {"get_activos_by_user", R"({"userId":2147483648})", false,
       "invalid args `userId` for command `get_activos_by_user`: invalid value: integer "
       "`2147483648`, expected i32"},
  };
  for (const auto& c : cases) {
    const auto message = page_message(c.command, c.args);
    const auto reply = reply_to_text(registry_, message);
    ASSERT_TRUE(reply) << message;
    EXPECT_EQ(reply->resolved, c.resolved) << message;
    EXPECT_EQ(reply->body, c.body) << message;
  }
}

TEST_F(CommandTest, MissingUserIdOfCrearActivo) {
  log_in_as(add_user("a@x.co"));
  // Only userId is missing, and the rejection names it even though all the other fields are valid.
  EXPECT_EQ(err("crear_activo", json::parse(std::string("{") + kActivo + "}")),
            "invalid args `userId` for command `crear_activo`: command crear_activo missing "
            "required key userId");
  EXPECT_EQ(count("SELECT COUNT(*) FROM activos"), 0);
}

TEST_F(CommandTest, IntegerBoundsAccepted) {
  log_in_as(add_user("a@x.co"));
  EXPECT_EQ(ok("eliminar_activo", {{"id", 2147483647}}), "null");
  // The LL suffix keeps the minimum a 64-bit integer literal, since 2147483648 alone does not fit
  // an int before negation.
  EXPECT_EQ(ok("eliminar_activo", {{"id", -2147483648LL}}), "null");
  // A key the command does not take is ignored, even when its value has a type that would be wrong
  // elsewhere.
  EXPECT_EQ(ok("eliminar_activo", {{"id", 4}, {"userId", "ignored"}}), "null");
}

TEST_F(CommandTest, OptionalDescriptionAbsentOrNull) {
  std::int32_t user = add_user("a@x.co");
  log_in_as(user);
  std::int32_t asset = add_asset(user);
  json args = {{"name", "n"},
               {"type", "t"},
               {"severity", "Alto"},
               {"frecuencia", "Medio"},
               {"assetId", asset}};
  // With description absent, the created threat still carries the key, set to null.
  EXPECT_EQ(
      ok("crear_amenaza", args),
      R"({"id":11,"name":"n","description":null,"type_":"t","severity":"Alto","frecuencia":"Medio","asset_id":)" +
          std::to_string(asset) + "}");
  // Null is accepted the same as absence.
  args["description"] = nullptr;
  EXPECT_NE(ok("crear_amenaza", args).find(R"("description":null)"), std::string::npos);
  // An empty string is kept as an empty string, not turned into null.
  args["description"] = "";
  EXPECT_NE(ok("crear_amenaza", args).find(R"("description":"")"), std::string::npos);
}

TEST_F(CommandTest, EmptyTextsAreValid) {
  std::int32_t user = add_user("a@x.co");
  log_in_as(user);
  json args = {{"name", ""},        {"type", ""},   {"category", ""},   {"owner", ""},
               {"criticality", ""}, {"status", ""}, {"lastUpdate", ""}, {"userId", user}};
  // Every text field may be empty; the reply is the new asset's id, which is 1 for the first
  // asset.
  EXPECT_EQ(ok("crear_activo", args), "1");
}

TEST_F(CommandTest, BytesPayloadNamesTheFirstKey) {
  // A bytes payload cannot supply a key, so the rejection names the command's first key, userId.
  auto reply = dispatch_command(registry_,
                                shell::PageCommand{"get_activos_by_user", shell::RawBytes{{1, 2}}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body,
            "invalid args `userId` for command `get_activos_by_user`: command get_activos_by_user "
            "expected a value for key userId but the IPC call used a bytes payload");
}

TEST_F(CommandTest, NamesMatchExactly) {
  // Names match byte for byte: a different case, a trailing space, an empty name or a name in
  // another form all give no reply at all.
  for (const char* name : {"Crear_activo", "crear_activo ", "", "x", "plugin:app|version"})
    EXPECT_FALSE(dispatch_command(registry_, shell::PageCommand{name, json::object()})) << name;
  // Each of the 18 registered names gets some reply even with null args, whether it resolves or is
  // rejected.
  EXPECT_EQ(command_names().size(), 18u);
  for (auto name : command_names())
    EXPECT_TRUE(dispatch_command(registry_, shell::PageCommand{std::string(name), json()}));
}

TEST(StateLookup, MissingStateNamesFieldAndCommand) {
  shell::StateRegistry empty;
  // With an empty registry, the rejection names the `state` field and the command, although the id
  // is also malformed.
  auto reply = dispatch_command(empty, shell::PageCommand{"eliminar_activo", json{{"id", "x"}}});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->resolved);
  EXPECT_NE(reply->body.find("`state`"), std::string::npos);
  EXPECT_NE(reply->body.find("eliminar_activo"), std::string::npos);
}

struct QuoteCase {
  const char* text;
  const char* quoted;
};

TEST(Description, StringEscapes) {
  const QuoteCase cases[] = {
      {"7", R"("7")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\r\t", R"("\n\r\t")"},
      {"\x1b", R"("\u{1b}")"},
      {"\x7f", R"("\u{7f}")"},
      {"e\xcc\x81", R"("e\u{301}")"},     // combining acute accent
      {"\xc2\xa0", R"("\u{a0}")"},        // no-break space
      {"\xe2\x80\x8b", R"("\u{200b}")"},  // zero-width space
      {"Físico ' 𝄞", R"("Físico ' 𝄞")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_for_description(c.text), c.quoted) << c.text;
  // A string_view of length one is needed, since a C string literal holding only NUL has length
  // zero.
  EXPECT_EQ(quote_for_description(std::string_view("\0", 1)), R"("\0")");
}

// The start-up notice and the argument descriptions escape the same characters.
TEST(Description, EscapesWhatTheNoticeEscapes) {
  int differ = 0;
  // Each code point is tried. Surrogates are skipped because UTF-8 cannot encode them, and the
  // characters with letter or backslash escapes are left out of the comparison.
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c == '\\' || c == '"' || c == '\n' || c == '\r' ||
        c == '\t')
      continue;
    std::string utf8;
    // UTF-8 is built by hand. For example, U+00E9 takes the two-byte branch: 0xC0|3 = 0xC3 and
    // 0x80|0x29 = 0xA9.
    if (c < 0x80) {
      utf8 = {static_cast<char>(c)};
    } else if (c < 0x800) {
      utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    // Only whether a character is escaped is compared, taken as the output differing from the text
    // in plain quotes, not how it is escaped.
    const bool in_description = quote_for_description(utf8) != '"' + utf8 + '"';
    const bool in_notice = platform::quoted_path(utf8) != '"' + utf8 + '"';
    // Every difference is counted, but only the first five are reported individually, to keep the
    // output short.
    if (in_description != in_notice && ++differ <= 5)
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace corvantis::commands::testing
