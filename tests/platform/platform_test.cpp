/*
 * Tests the platform helpers. It covers how the data and cache folders are resolved from XDG_* and
 * HOME, the removal of relative XDG variables, and folder and file creation that reports failures
 * as returned values. It also covers how paths are quoted for display and the UTF-8 check. The
 * environment tests change the process environment through setenv and unsetenv, so each case sets
 * every variable it depends on before calling. The filesystem tests use the TempDir fixture, so
 * each one starts in an empty root_.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "temp_dir.h"

namespace corvantis::platform {
namespace {

namespace fs = std::filesystem;

// One row per environment setup. Both directory tests set or unset both variables on every row, so
// no row inherits a value from the row before it.
struct EnvCase {
  const char* xdg;       // nullptr: unset
  const char* home;      // nullptr: unset
  const char* expected;  // nullptr: an error
};

// An absolute XDG_DATA_HOME wins even when HOME is unset. An unset, empty or relative value falls
// back to HOME plus ".local/share". For example, "relative/data" is not absolute, so the fourth
// row yields "/home/ana/.local/share". With neither usable, the result is the OsError alternative.
TEST(RoamingDataDir, FromTheEnvironment) {
  const EnvCase cases[] = {
      {"/x/data", "/home/ana", "/x/data"},
      {nullptr, "/home/ana", "/home/ana/.local/share"},
      {"", "/home/ana", "/home/ana/.local/share"},
      {"relative/data", "/home/ana", "/home/ana/.local/share"},
      {"/x/data", nullptr, "/x/data"},
      {nullptr, nullptr, nullptr},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    // setenv changes the whole process, so an unset is needed for null rows; otherwise the
    // previous row's value would still be visible here.
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    const auto dir = roaming_data_dir();
    if (c.expected) {
      // ASSERT ends the test on the wrong alternative, so std::get below never throws
      // bad_variant_access.
      ASSERT_TRUE(std::holds_alternative<fs::path>(dir)) << c.expected;
      EXPECT_EQ(std::get<fs::path>(dir), c.expected);
    } else {
      // The last data row shows that an empty HOME counts as no home, just like an unset one.
      EXPECT_TRUE(std::holds_alternative<OsError>(dir));
    }
  }
}

// Same table shape as the data folder, with ".cache" under HOME as the fallback.
TEST(UserCacheDir, FromTheEnvironment) {
  const EnvCase cases[] = {
      {"/x/cache", "/home/ana", "/x/cache"},
      {nullptr, "/home/ana", "/home/ana/.cache"},
      {"", "/home/ana", "/home/ana/.cache"},
      {"cache", "/home/ana", "/home/ana/.cache"},  // relative: ignored, as the XDG rules say
      {nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    const auto dir = user_cache_dir();
    if (c.expected) {
      ASSERT_TRUE(std::holds_alternative<fs::path>(dir)) << c.expected;
      EXPECT_EQ(std::get<fs::path>(dir), c.expected);
    } else {
      EXPECT_TRUE(std::holds_alternative<OsError>(dir));
    }
  }
}

// Relative values ("cache", "./data") are removed, the absolute one is left untouched, and an
// empty value stays set as an empty string rather than being unset.
TEST(DropRelativeXdgDirs, KeepsOnlyAbsolutePaths) {
  setenv("XDG_CACHE_HOME", "cache", 1);
  setenv("XDG_CONFIG_HOME", "/home/ana/.config", 1);
  setenv("XDG_DATA_HOME", "./data", 1);
  setenv("XDG_STATE_HOME", "", 1);
  drop_relative_xdg_dirs();
  // getenv returns null for an unset variable, hence EXPECT_EQ with nullptr here and STREQ for the
  // variables that stay.
  EXPECT_EQ(std::getenv("XDG_CACHE_HOME"), nullptr);
  EXPECT_STREQ(std::getenv("XDG_CONFIG_HOME"), "/home/ana/.config");
  EXPECT_EQ(std::getenv("XDG_DATA_HOME"), nullptr);
  EXPECT_STREQ(std::getenv("XDG_STATE_HOME"), "");
}

TEST_F(TempDir, FoldersAndFiles) {
  const fs::path nested = root_ / "a" / "b" / "c";
  EXPECT_FALSE(path_exists(nested));
  // create_dir_all returns an optional error, where empty means success. It makes all three
  // missing levels in one call and succeeds again when the folder already exists.
  EXPECT_FALSE(create_dir_all(nested).has_value());
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_FALSE(create_dir_all(nested).has_value());  // already there

  const fs::path file = nested / "velmora.db";
  { std::ofstream(file) << "contenido"; }
  // create_file on an existing file succeeds and empties it, so the 9 bytes written just above
  // drop to 0.
  EXPECT_FALSE(create_file(file).has_value());
  EXPECT_EQ(fs::file_size(file), 0u);  // create truncates
  EXPECT_TRUE(path_exists(file));
}

// Failures come back as values rather than exceptions. Making a folder below a regular file fails,
// and its message carries "os error".
TEST_F(TempDir, FailuresComeBackAsValues) {
  const fs::path file = root_ / "plain-file";
  { std::ofstream(file) << "x"; }
  const auto dir_error = create_dir_all(file / "sub");
  ASSERT_TRUE(dir_error.has_value());
  EXPECT_NE(dir_error->message.find("os error"), std::string::npos) << dir_error->message;

  // create_file fails when the parent folder is missing; it does not create parents.
  EXPECT_TRUE(create_file(root_ / "missing" / "velmora.db").has_value());
  // path_exists answers false, rather than failing, both for a path through a regular file and for
  // the empty path.
  EXPECT_FALSE(path_exists(file / "sub"));
  EXPECT_FALSE(path_exists(""));
}

TEST(QuotedPath, Forms) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/ana/.local/share/com.brellik.velmorascope/velmora.db",
       "\"/home/ana/.local/share/com.brellik.velmorascope/velmora.db\""},
      {"./velmora.db", "\"./velmora.db\""},
      {"/home/José/velmora.db", "\"/home/José/velmora.db\""},
      {"C:\\Users\\ana\\velmora.db", "\"C:\\\\Users\\\\ana\\\\velmora.db\""},
      {"/tmp/a\tb", "\"/tmp/a\\u{9}b\""},
      {"/tmp/a\nb", "\"/tmp/a\\u{a}b\""},
      {"/tmp/e\xcc\x81", "\"/tmp/e\\u{301}\""},     // combining acute accent
      {"/tmp/\xe2\x80\x8b", "\"/tmp/\\u{200b}\""},  // zero-width space
      {"/tmp/a\xc2\xa0"
       "b",
       "\"/tmp/a\\u{a0}b\""},  // no-break space
      {"/tmp/a\xe3\x80\x80"
       "b",
       "\"/tmp/a\\u{3000}b\""},  // ideographic space
      {"/tmp/a b", "\"/tmp/a b\""},
      {"/tmp/\xff"
       "x",
       "\"/tmp/\\x{ff}x\""},  // not UTF-8
      {"/tmp/⚠ñ", "\"/tmp/⚠ñ\""},
  };
  // The input path is printed on failure, so a failing row can be identified.
  for (const auto& [path, quoted] : cases) EXPECT_EQ(quoted_path(path), quoted) << path;
}

// Marks that combine with the previous character are escaped in every script, including spacing
// marks that extend a cluster, enclosing marks, format characters and unassigned code points.
// Spacing vowel signs that do not extend the cluster stay as they are.
TEST(QuotedPath, CombiningMarksOfEveryScript) {
  const std::pair<std::string, std::string> cases[] = {
      {"/d/क्ष", "\"/d/क\\u{94d}ष\""},              // Devanagari virama
      {"/d/हिंदी", "\"/d/हि\\u{902}दी\""},          // anusvara; the spacing vowel signs stay
      {"/t/กั่", "\"/t/ก\\u{e31}\\u{e48}\""},        // Thai vowel and tone marks
      {"/h/שָׁ", "\"/h/ש\\u{5b8}\\u{5c1}\""},        // Hebrew qamats and shin dot
      {"/s/கா", "\"/s/க\\u{bbe}\""},               // Tamil AA: a spacing mark that extends
      {"/s/𝅥", "\"/s/\\u{1d165}\""},               // musical combining stem, spacing
      {"/s/का", "\"/s/का\""},                      // Devanagari AA: spacing, not extending
      {"/e/a⃝", "\"/e/a\\u{20dd}\""},               // enclosing circle
      {"/e/a꙰", "\"/e/a\\u{a670}\""},               // Cyrillic enclosing ten millions sign
      {"/z/a\u200cb", "\"/z/a\\u{200c}b\""},       // zero-width non-joiner
      {"/u/a\U000E0001b", "\"/u/a\\u{e0001}b\""},  // language tag
      {"/u/\xcd\xb8", "\"/u/\\u{378}\""},          // unassigned
  };
  for (const auto& [path, quoted] : cases) EXPECT_EQ(quoted_path(path), quoted) << path;
}

// The empty string counts as valid. Each listed byte sequence must be rejected.
TEST(Utf8, Validity) {
  EXPECT_TRUE(is_utf8("/home/José/⚠"));
  EXPECT_TRUE(is_utf8(""));
  for (const char* bad : {"\xff", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(is_utf8(bad));
  }
}

}  // namespace
}  // namespace corvantis::platform
