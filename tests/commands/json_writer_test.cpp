/*
 * Checks the writer's building blocks: format_real against expected texts for doubles, json_string
 * against expected escapes, and the compact output of JsonWriter. The two value suites are
 * parameterised. Their PrintTo overloads name each case by a readable value, so a failure shows
 * which input went wrong without printing raw control bytes.
 */
#include "commands/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string_view>

namespace corvantis::commands {
namespace {

// One double together with the exact text format_real must give for it.
struct RealCase {
  double value;
  const char* text;
};

// Cases are named by what they show, the same from build to build (not by their bytes).
void PrintTo(const RealCase& c, std::ostream* os) {
  // %.17g prints enough digits to tell any two doubles apart, so neighbouring cases print
  // differently.
  char value[32];
  std::snprintf(value, sizeof value, "%.17g", c.value);
  *os << value << " as " << c.text;
}

class RealForm : public ::testing::TestWithParam<RealCase> {};

// The comparison is byte for byte, so a missing ".0" or a different exponent spelling fails.
TEST_P(RealForm, ShortestRoundTrip) { EXPECT_EQ(format_real(GetParam().value), GetParam().text); }

// Integral values keep a trailing .0, and negative zero keeps its sign. 0.00001 stays plain while
// 0.000001 becomes 1e-6. 9999999999999998 stays plain while 1e16 switches to exponent form, with
// no plus sign and no leading zeros in the exponent. Infinity and NaN have no JSON number and
// become null.
INSTANTIATE_TEST_SUITE_P(
    Values, RealForm,
    ::testing::Values(RealCase{0.0, "0.0"}, RealCase{-0.0, "-0.0"}, RealCase{1.5, "1.5"},
                      RealCase{3.0, "3.0"}, RealCase{12.25, "12.25"}, RealCase{0.00001, "0.00001"},
                      RealCase{0.000001, "1e-6"}, RealCase{1.5e-7, "1.5e-7"},
                      RealCase{1000000000000000.0, "1000000000000000.0"},
                      RealCase{9999999999999998.0, "9999999999999998.0"}, RealCase{1e16, "1e16"},
                      RealCase{1e21, "1e21"}, RealCase{1.2345e22, "1.2345e22"},
                      RealCase{-7.5, "-7.5"}, RealCase{0.1, "0.1"}, RealCase{0.3, "0.3"},
                      RealCase{57.49999999999999, "57.49999999999999"}, RealCase{5e-324, "5e-324"},
                      RealCase{1.7976931348623157e308, "1.7976931348623157e308"},
                      RealCase{std::numeric_limits<double>::infinity(), "null"},
                      RealCase{std::nan(""), "null"}));

struct StringCase {
  const char* text;
  const char* json;
};

void PrintTo(const StringCase& c, std::ostream* os) {
  *os << "written ";
  // Control bytes and DEL are shown as <XX>, so the printed case name carries no raw control
  // characters.
  for (unsigned char b : std::string_view(c.json)) {
    if (b < 0x20 || b == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", b);
      *os << hex;
    } else {
      *os << b;
    }
  }
}

class StringForm : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringForm, Escapes) { EXPECT_EQ(json_string(GetParam().text), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(
    Texts, StringForm,
    ::testing::Values(StringCase{"", R"("")"}, StringCase{"a\"b", R"("a\"b")"},
                      StringCase{"a\\b", R"("a\\b")"}, StringCase{"a\nb", R"("a\nb")"},
                      StringCase{"\b\t\f\r", R"("\b\t\f\r")"}, StringCase{"\x1b", R"("\u001b")"},
                      StringCase{"\x01\x1f", R"("\u0001\u001f")"}, StringCase{"\x7f", "\"\x7f\""},
                      StringCase{"a/b", R"("a/b")"}, StringCase{"Físico", "\"Físico\""},
                      StringCase{"€ 𝄞", "\"€ 𝄞\""}));

TEST(StringForm, NulIsEscaped) {
  // The length is given explicitly, because a C string would end at the NUL.
  EXPECT_EQ(json_string(std::string_view("a\0b", 3)), R"("a\u0000b")");
}

TEST(JsonWriter, KeysInCallOrderCompact) {
  // The calls chain on the writer. Keys stay in call order (b before a), an empty array is written
  // as [], and no spaces are added.
  JsonWriter out;
  out.begin_array();
  out.begin_object().key("b").value(std::int64_t{1}).key("a").null().end_object();
  out.begin_object().key("x").begin_array().end_array().end_object();
  out.end_array();
  EXPECT_EQ(out.text(), R"([{"b":1,"a":null},{"x":[]}])");
}

}  // namespace
}  // namespace corvantis::commands
