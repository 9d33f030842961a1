/*
 * Decides which code points show escaped, by a binary search over kEscaped, an included table of
 * inclusive ranges.
 */
#include "platform/escape.h"

#include <algorithm>
#include <iterator>

namespace corvantis::platform {

namespace {
struct CodeRange {
  char32_t first, last;
};
constexpr CodeRange kEscaped[] =
#include "platform/escape_table.inc"
    ;
}  // namespace

bool shown_escaped(char32_t c) {
  // The table must be sorted by `first` with no ranges overlapping. upper_bound finds the first
  // range that starts above `c`, so only the range before it can hold `c`.
  auto it = std::upper_bound(std::begin(kEscaped), std::end(kEscaped), c,
                             [](char32_t value, const CodeRange& r) { return value < r.first; });
  return it != std::begin(kEscaped) && c <= std::prev(it)->last;
}

}  // namespace corvantis::platform
