// The headless host's request lines: what is a request and what gets the bad-request answer.

#include "cmd/request_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvantis::tools {
namespace {

std::string nested_args(std::size_t depth) {
  return R"({"cmd":"eliminar_activo","args":)" + std::string(depth, '[') + std::string(depth, ']') +
         "}";
}

struct LineCase {
  std::string line;
  bool is_request;
};

// Names the case by its line's start and length, so that the listed test names stay the same from
// build to build.
void PrintTo(const LineCase& c, std::ostream* os) {
  constexpr std::size_t kShown = 32;
  *os << (c.is_request ? "request " : "refused ") << c.line.size()
      << " bytes: " << c.line.substr(0, kShown) << (c.line.size() > kShown ? "..." : "");
}

class RequestLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(RequestLines, ParseOrRefuse) {
  EXPECT_EQ(parse_request(GetParam().line).has_value(), GetParam().is_request);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RequestLines,
    ::testing::Values(
        LineCase{R"({"cmd":"eliminar_activo","args":{"id":1}})", true},
        LineCase{R"({"cmd":"eliminar_activo"})", true},
        LineCase{nested_args(kMaxRequestDepth - 1), true},
        // Deep enough to exhaust the stack when copied: refused, not a crash.
        LineCase{nested_args(kMaxRequestDepth), false}, LineCase{nested_args(200000), false},
        // Brackets inside strings do not count.
        LineCase{R"({"cmd":"x","args":{"id":")" + std::string(300, '[') + R"("}})", true},
        LineCase{R"({"cmd":"x","args":{"id":"\"[[["}})", true}, LineCase{"no es json", false},
        LineCase{R"(["cmd"])", false}, LineCase{R"({"cmd":5})", false}));

}  // namespace
}  // namespace corvantis::tools
