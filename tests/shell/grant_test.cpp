/*
 * Tests the access-control pieces. These are glob matching for window names, recognising built-in
 * command names, and checking a command against a grant's allow and deny maps for a window and
 * execution context. Page URIs are classified as the app's own origin or its own page, and semver
 * and URL parsing are tested too. grant_for_main builds a grant that allows the given commands
 * only in a window named "main", and the deny test copies such an entry into the deny map.
 */
#include "shell/grant.h"

#include <gtest/gtest.h>

#include "shell/context.h"

namespace corvantis::shell {
namespace {

// Each command gets one AllowedCommand whose window list holds the single pattern "main". The map
// key is the exact command name.
ResolvedGrant grant_for_main(std::initializer_list<const char*> commands) {
  ResolvedGrant grant;
  for (const char* command : commands) {
    AllowedCommand entry;
    // Dereferencing the optional relies on "main" compiling, which Glob.Matching confirms.
    entry.windows.push_back(*GlobPattern::compile("main"));
    grant.allowed[command].push_back(entry);
  }
  return grant;
}

// Matching is whole-string and case-sensitive: '*' takes any run, including an empty one, and '?'
// takes exactly one character. For "a*b*c" against "aXbY", the last '*' can take "Y" but no 'c' is
// left, so the result is false.
TEST(Glob, Matching) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"main", "main", true}, {"main", "Main", false},  {"main", "main2", false},
      {"main", "mai", false}, {"*", "", true},          {"*", "anything", true},
      {"ma*", "main", true},  {"m?in", "main", true},   {"m?in", "min", false},
      {"*n", "main", true},   {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlobPattern::compile(c.pattern)->matches(c.text), c.matches)
        << c.pattern << " / " << c.text;
  }
  // An empty pattern and a pattern containing a newline fail to compile, so callers must check the
  // returned optional.
  EXPECT_FALSE(GlobPattern::compile("").has_value());
  EXPECT_FALSE(GlobPattern::compile("a\nb").has_value());
}

TEST(Grant, BuiltinNames) {
  EXPECT_TRUE(is_builtin_command("plugin:window|title"));
  EXPECT_FALSE(is_builtin_command("crear_activo"));
  // The prefix comparison is case-sensitive, so a capital P makes the name not built-in.
  EXPECT_FALSE(is_builtin_command("Plugin:window|title"));
}

TEST(Grant, AllowsOnlyListedCommandsForMatchingWindowAndLocalOrigin) {
  const auto grant = grant_for_main({"plugin:window|title", "plugin:app|version"});
  struct Case {
    const char* command;
    const char* window;
    ExecutionContext context;
    bool allowed;
  };
  // A call passes only when the command is listed, its window matches the entry's pattern, and the
  // context is local. Names compare exactly, so "TITLE" is refused.
  const Case cases[] = {
      {"plugin:window|title", "main", ExecutionContext::local, true},
      {"plugin:app|version", "main", ExecutionContext::local, true},
      {"plugin:app|app_hide", "main", ExecutionContext::local, false},
      {"plugin:window|title", "other", ExecutionContext::local, false},
      {"plugin:window|title", "main", ExecutionContext::remote, false},
      {"plugin:window|TITLE", "main", ExecutionContext::local, false},
  };
  for (const auto& c : cases) {
    // An empty optional means allowed; otherwise it holds the refusal text checked below.
    const auto refused = check_builtin_access(grant, c.command, c.window, c.context);
    EXPECT_EQ(!refused.has_value(), c.allowed) << c.command << " " << c.window;
    if (refused) {
      EXPECT_EQ(*refused, std::string("Command ") + c.command + " not allowed by ACL");
    }
  }
}

TEST(Grant, OnlyTheOwnOriginIsLocal) {
  // Local means the app's own scheme and host with no port, followed by nothing or by '/', '?' or
  // '#'. A longer host, another scheme, an explicit port or the empty string is remote.
  const std::pair<const char*, ExecutionContext> cases[] = {
      {"corvantis://app/index.html", ExecutionContext::local},
      {"corvantis://app/", ExecutionContext::local},
      {"corvantis://app", ExecutionContext::local},
      {"corvantis://app/index.html#x", ExecutionContext::local},
      // The origin followed directly by a query or a fragment is still the origin.
      {"corvantis://app?x=1", ExecutionContext::local},
      {"corvantis://app#arriba", ExecutionContext::local},
      {"corvantis://app:80/", ExecutionContext::remote},
      {"corvantis://apple/index.html", ExecutionContext::remote},
      {"corvantis://app.evil/index.html", ExecutionContext::remote},
      {"corvantis://other/index.html", ExecutionContext::remote},
      {"http://localhost:5173/", ExecutionContext::remote},
      {"file:///tmp/index.html", ExecutionContext::remote},
      {"data:text/html,x", ExecutionContext::remote},
      {"", ExecutionContext::remote},
  };
  for (const auto& [uri, context] : cases) EXPECT_EQ(context_of_page(uri), context) << uri;
}

TEST(Grant, OnlyThePageItselfIsTheAppPage) {
  // is_app_page is stricter than context_of_page. The path must be empty, "/" or exactly
  // "/index.html" with matching case, and a query or fragment may follow.
  const std::pair<const char*, bool> cases[] = {
      {"corvantis://app/index.html", true},
      {"corvantis://app/", true},
      {"corvantis://app", true},
      {"corvantis://app/index.html?x#y", true},
      {"corvantis://app/#y", true},
      {"corvantis://app?x=1", true},
      {"corvantis://app#arriba", true},
      {"corvantis://app/nada", false},
      {"corvantis://app/assets/index.js", false},
      {"corvantis://app/index.html/x", false},
      {"corvantis://app/index.htm", false},
      {"corvantis://app/INDEX.HTML", false},
      {"corvantis://apple/index.html", false},
      {"http://127.0.0.1/index.html", false},
      {"", false},
  };
  for (const auto& [uri, page] : cases) EXPECT_EQ(is_app_page(uri), page) << uri;
}

TEST(Grant, DenyWinsOverAllow) {
  auto grant = grant_for_main({"plugin:window|title"});
  // Copying the allow entry into the deny map makes both match. A refusal then shows that the deny
  // map is consulted and takes precedence.
  grant.denied["plugin:window|title"] = grant.allowed["plugin:window|title"];
  EXPECT_TRUE(check_builtin_access(grant, "plugin:window|title", "main", ExecutionContext::local));
}

TEST(Context, SemVer) {
  // Exactly three numbers without leading zeros are required. A pre-release part after '-' must
  // not be empty, and text() rebuilds the whole string, build metadata included.
  const auto v = parse_semver("0.1.0");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 0u);
  EXPECT_EQ(v->minor, 1u);
  EXPECT_EQ(v->patch, 0u);
  EXPECT_TRUE(v->pre.empty());
  EXPECT_EQ(v->text(), "0.1.0");
  EXPECT_EQ(parse_semver("1.2.3-rc.1+abc")->text(), "1.2.3-rc.1+abc");
  for (const char* bad : {"", "0.1", "0.1.0.0", "01.1.0", "a.b.c", "0.1.0-", "1..2"}) {
    EXPECT_FALSE(parse_semver(bad).has_value()) << bad;
  }
}

TEST(Context, Url) {
  // A URL without a path gets "/", and the port is parsed as a number. A port above 65535, a
  // missing scheme or a missing host is rejected.
  const auto url = parse_url("http://localhost:5173");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "http");
  EXPECT_EQ(url->host, "localhost");
  EXPECT_EQ(url->port, 5173);
  EXPECT_EQ(url->path, "/");
  for (const char* bad : {"", "localhost:5173", "http://", "http://host:99999", "://x"}) {
    EXPECT_FALSE(parse_url(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace corvantis::shell
