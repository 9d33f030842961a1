/*
 * Decides whether a page may call a built-in command. A grant holds allowed and denied tables
 * keyed by exact command name; an entry applies when its execution context equals the caller's and
 * one of its window patterns matches the window label. Denial wins over allowance, and a command
 * with no applicable allowed entry is refused too. context_of_page and is_app_page classify page
 * URIs by whether they begin with the application's origin.
 */
#include "shell/grant.h"

namespace corvantis::shell {

namespace {

// '*' matches any run, even an empty one, and '?' exactly one character. "ma*n" on "main": star at
// 2, 'n' fails against 'i', so mark advances to 3 and 'n' matches.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point for the last '*'.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool entry_matches(const AllowedCommand& entry, std::string_view window_label,
                   ExecutionContext context) {
  // Contexts must be equal: a local entry never covers a remote page.
  if (entry.context != context) return false;
  for (const auto& pattern : entry.windows) {
    if (pattern.matches(window_label)) return true;
  }
  return false;
}

bool any_matches(const std::map<std::string, std::vector<AllowedCommand>>& table,
                 std::string_view command, std::string_view window_label,
                 ExecutionContext context) {
  const auto found = table.find(std::string(command));
  if (found == table.end()) return false;
  for (const auto& entry : found->second) {
    if (entry_matches(entry, window_label, context)) return true;
  }
  return false;
}

}  // namespace

std::optional<GlobPattern> GlobPattern::compile(std::string_view pattern) {
  // Empty patterns and control bytes (below 0x20, or DEL) are refused; any other text compiles,
  // "*" alone included.
  if (pattern.empty()) return std::nullopt;
  for (unsigned char c : pattern) {
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  }
  return GlobPattern(std::string(pattern));
}

bool GlobPattern::matches(std::string_view text) const { return glob_match(pattern_, text); }

bool is_builtin_command(std::string_view name) { return name.starts_with("plugin:"); }

ExecutionContext context_of_page(std::string_view uri) {
  // Local only when the origin is followed by nothing, '/', '?' or '#', so a longer host sharing
  // the same prefix stays remote.
  if (!uri.starts_with(kAppOrigin)) return ExecutionContext::remote;
  const auto rest = uri.substr(kAppOrigin.size());
  return rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#'
             ? ExecutionContext::local
             : ExecutionContext::remote;
}

bool is_app_page(std::string_view uri) {
  if (!uri.starts_with(kAppOrigin)) return false;
  auto path = uri.substr(kAppOrigin.size());
  // Query and fragment are cut first, so "/index.html?x=1" is still the app page while
  // "/other.html" is not.
  path = path.substr(0, path.find_first_of("?#"));
  return path.empty() || path == "/" || path == "/index.html";
}

std::optional<std::string> check_builtin_access(const ResolvedGrant& grant,
                                                std::string_view command,
                                                std::string_view window_label,
                                                ExecutionContext context) {
  // Refusals from both branches give the same not-allowed text, so the page cannot tell an
  // explicit denial from a missing allowance.
  if (any_matches(grant.denied, command, window_label, context) ||
      !any_matches(grant.allowed, command, window_label, context)) {
    return command_not_allowed_text(command);
  }
  return std::nullopt;
}

}  // namespace corvantis::shell
